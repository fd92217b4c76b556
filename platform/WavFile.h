#pragma once
// The game's sound files read without a sound library: RIFF WAVE, 8- or 16-bit PCM, any
// rate and channel count, brought to the mixer's rate (linear steps between samples) and to
// one channel or the mixer's own. The headless game mixes its sound from these; the desktop
// decodes with SDL instead. Read through the guarded data-file reader.
#include <string>

#include "platform/SoundMixer.h"

class WavFile {
public:
    // The clip in `path` at `rate` for a mixer of `channels`; throws JsonIO::Error naming the
    // file and what is wrong with it.
    static SoundMixer::ClipPointer Read(const std::string& path, int rate, int channels);
    // The same from the file's bytes; `name` is used in the error.
    static SoundMixer::ClipPointer Decode(const std::string& bytes, const std::string& name, int rate, int channels);
};
