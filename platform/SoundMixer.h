#pragma once
// The game's sound mixed in software, the same on every backend that has a sound device
// and in the headless game: the looping sound of each channel ("Music", "Sound"), one-shot
// cues overlapping on top, each channel's mute, and a limiter on the sum so that a pile-up
// of cues never goes past full scale (it is turned down for a moment instead of clipping).
//
// Clips come from a loader the backend gives (the desktop decodes and converts them with SDL,
// the headless game reads the WAV files itself), already at the mixer's rate, with one
// channel or as many as the output. A muted channel keeps its loop going silently, so
// unmuting picks it up where it is; a cue asked for on a muted channel is not played.
//
// Mix() and the playing calls must not run at the same time (the desktop holds the device's
// lock around the playing calls); Load() touches only the clip cache, never the voices.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

class SoundMixer : public AudioOutput {
public:
    struct Clip {
        int channels = 1;                    // 1, or the mixer's own channel count
        std::vector<std::int16_t> samples;   // interleaved frames at the mixer's rate
        std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    };
    using ClipPointer = std::shared_ptr<const Clip>;
    // The clip of that name, or null when there is none (the loader says why, once).
    using Loader = std::function<ClipPointer(const std::string& clip)>;
    // Adds `count` samples of `from`, scaled by volume/fullVolume, into `into`; the desktop
    // hands SDL's mixing here. The values stay far below 1 (see headroom).
    using Accumulate = void (*)(float* into, const float* from, std::size_t count, int volume);

    static constexpr int fullVolume = 128;
    // The loudest the limiter lets out: 1 dB under full scale.
    static constexpr float ceiling = 0.891f;
    // Cues sounding at once; a cue beyond them is left out.
    static constexpr std::size_t maxVoices = 24;
    // Voices are summed at 1/headroom of their level, so that no sum of maxVoices clips at
    // full scale can reach 1 before the limiter sees it, whatever the accumulation does at 1.
    static constexpr float headroom = 32;
    // How fast the limiter gives the level back after a loud moment.
    static constexpr double releaseSeconds = 0.15;

    SoundMixer(int rate, int channels, Loader loader, Accumulate accumulate = nullptr);

    void PlayLoop(const std::string& channel, const std::string& clip) override;
    void Stop(const std::string& channel) override;
    void PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) override;
    void SetMuted(const std::string& channel, bool muted) override;

    bool IsMuted(const std::string& channel) const { return muted.count(channel) != 0; }
    // The clip looping on `channel` now ("" when none).
    std::string Looping(const std::string& channel) const;
    // Voices sounding now, loops included.
    std::size_t voices() const { return playing.size(); }

    // The named clip, loaded once (null when it cannot be).
    ClipPointer Load(const std::string& clip);
    // Takes `clip` as the one of that name, loaded elsewhere.
    void Adopt(const std::string& name, ClipPointer clip) { clips[name] = std::move(clip); }

    // Writes the next `frames` frames of the output (interleaved, `channels()` per frame).
    void Mix(float* out, std::size_t frames);
    // Mixes `seconds` of the output into nothing: the headless game's sound, heard only
    // through peak().
    void MixSeconds(double seconds);

    // The loudest sample let out since the last ResetPeak() (0..ceiling), and the loudest
    // the voices added up to before the limiter.
    float peak() const { return loudest; }
    float peakBeforeLimiter() const { return loudestSum; }
    void ResetPeak() { loudest = loudestSum = 0; }

    int rate() const { return sampleRate; }
    int channels() const { return outChannels; }

private:
    struct Voice {
        std::string channel;
        std::string name;
        ClipPointer clip;
        std::size_t position = 0;   // next frame
        int volume = fullVolume;
        bool loop = false;
    };
    void MixBlock(float* out, std::size_t frames);
    // Fills `scratch` with the voice's next `frames` frames (headroom applied); false when it ended.
    bool Read(Voice& voice, std::size_t frames, bool audible);

    int sampleRate;
    int outChannels;
    Loader loader;
    Accumulate accumulate;
    std::map<std::string, ClipPointer> clips;   // null when the clip is missing
    std::vector<Voice> playing;
    std::set<std::string> muted;
    std::vector<float> sum, scratch;
    float gain = 1;        // the limiter's present gain
    float release;         // the share of the way back to 1 it goes each frame
    float loudest = 0, loudestSum = 0;
    double pendingFrames = 0;   // MixSeconds' fraction of a frame carried to the next call
};
