/*
 * Steps the game by a fixed frame time and, once MixSound has made a mixer, feeds it the same span
 * each frame, so sound advances in game time, not by the clock.
 */
#include "platform/headless/HeadlessBackend.h"

#include <filesystem>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/WavFile.h"

float HeadlessBackend::NextFrameTime() {
    // The frame that just ended is heard: the cues it started sound from its end on.
    if (mixing) mixing->MixSeconds(frameTime);
    return frameTime;
}

SoundMixer& HeadlessBackend::MixSound(const std::string& audioFolder, int rate, int channels) {
    auto load = [audioFolder, rate, channels](const std::string& clip) -> SoundMixer::ClipPointer {
        // An empty name, or one that could lead out of the folder, gets no clip and no warning.
        if (clip.empty() || clip.find('/') != std::string::npos || clip.find("..") != std::string::npos) return nullptr;
        std::string path = audioFolder + "/" + clip + ".wav";
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            Log::Warning("sound '" + clip + "' not found in " + audioFolder);
            return nullptr;
        }
        try {
            return WavFile::Read(path, rate, channels);
        } catch (const JsonIO::Error& e) {
            Log::Warning(std::string("sound '") + clip + "' cannot be played: " + e.what());
            return nullptr;
        }
    };
    // On a second call the next assignment destroys the earlier mixer, so the output drops its
    // pointer first.
    sound.echo = nullptr;
    mixing = std::make_unique<SoundMixer>(rate, channels, load);
    sound.echo = mixing.get();
    return *mixing;
}
