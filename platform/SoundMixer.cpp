/*
 * Turns named clips into one limited output stream. The playing calls add or remove entries in a
 * shared voice list, fetching clips through a cache. Mixing cuts a request into blocks; for each
 * block every voice is read into a scratch buffer, added to a running sum unless muted, and
 * dropped once finished, and then the limiter scales the sum frame by frame. Voice positions and
 * the limiter's gain persist between blocks, so the split is not heard.
 */
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t blockFrames = 512;

void AddScaled(float* into, const float* from, std::size_t count, int volume) {
    const float scale = static_cast<float>(volume) / static_cast<float>(SoundMixer::fullVolume);
    for (std::size_t i = 0; i < count; ++i) into[i] += from[i] * scale;
}

// Written as a negated test so that NaN also gives 0. Rounding matters at the low end: 0.5 becomes
// 64, but 0.003 becomes 0, which PlayOnce treats as silent.
int VolumeOf(float scale) {
    if (!(scale > 0)) return 0;
    return static_cast<int>(std::lround(std::min(scale, 1.0f) * SoundMixer::fullVolume));
}

}  // namespace

SoundMixer::SoundMixer(int rate, int channels, Loader loader, Accumulate accumulate)
    : sampleRate(std::max(rate, 1)),
      outChannels(std::max(channels, 1)),
      loader(std::move(loader)),
      accumulate(accumulate ? accumulate : AddScaled),
      release(static_cast<float>(1 - std::exp(-1.0 / (releaseSeconds * sampleRate)))) {
    sum.resize(blockFrames * static_cast<std::size_t>(outChannels));
    scratch.resize(sum.size());
}

SoundMixer::ClipPointer SoundMixer::Load(const std::string& name) {
    if (auto found = clips.find(name); found != clips.end()) return found->second;
    ClipPointer clip = loader ? loader(name) : nullptr;
    // Read handles only mono or the output's own width, and a looping clip with no frames would
    // keep it spinning forever. A rejected or missing clip is cached as null, so the loader is not
    // asked again.
    if (clip && ((clip->channels != 1 && clip->channels != outChannels) || clip->frames() == 0)) clip = nullptr;
    clips[name] = clip;
    return clip;
}

void SoundMixer::PlayLoop(const std::string& channel, const std::string& name) {
    // The same clip asked for again keeps playing instead of starting over.
    for (auto& voice : playing)
        if (voice.loop && voice.channel == channel && voice.name == name) return;
    // The old loop ends before the new clip is looked up, so a missing clip leaves the channel
    // without a loop.
    Stop(channel);
    ClipPointer clip = Load(name);
    if (!clip) return;
    playing.push_back({channel, name, std::move(clip), 0, fullVolume, true});
}

void SoundMixer::Stop(const std::string& channel) {
    std::erase_if(playing, [&](const Voice& voice) { return voice.loop && voice.channel == channel; });
}

void SoundMixer::PlayOnce(const std::string& channel, const std::string& name, float volumeScale) {
    int volume = VolumeOf(volumeScale);
    // Checked before Load so that a cue which will not sound costs no loading. Loops count towards
    // the limit too.
    if (IsMuted(channel) || volume == 0 || playing.size() >= maxVoices) return;
    ClipPointer clip = Load(name);
    if (!clip) return;
    playing.push_back({channel, name, std::move(clip), 0, volume, false});
}

void SoundMixer::SetMuted(const std::string& channel, bool value) {
    if (value) muted.insert(channel);
    else muted.erase(channel);
}

std::string SoundMixer::Looping(const std::string& channel) const {
    for (auto& voice : playing)
        if (voice.loop && voice.channel == channel) return voice.name;
    return "";
}

// With 10 frames left and 30 wanted, a loop copies 10, wraps and copies 20; a one-shot copies 10
// and the other 20 are zeroed. When not audible only the position moves, and `scratch` keeps stale
// data that must not be added.
bool SoundMixer::Read(Voice& voice, std::size_t frames, bool audible) {
    const Clip& clip = *voice.clip;
    const std::size_t length = clip.frames();
    const std::size_t width = static_cast<std::size_t>(outChannels);
    const float scale = 1.0f / (32768.0f * headroom);
    std::size_t done = 0;
    while (done < frames) {
        if (voice.position >= length) {
            if (!voice.loop) break;
            voice.position = 0;
        }
        std::size_t count = std::min(frames - done, length - voice.position);
        if (audible) {
            float* to = scratch.data() + done * width;
            const std::int16_t* from = clip.samples.data() + voice.position * static_cast<std::size_t>(clip.channels);
            if (clip.channels == 1) {
                for (std::size_t f = 0; f < count; ++f)
                    for (std::size_t c = 0; c < width; ++c) to[f * width + c] = static_cast<float>(from[f]) * scale;
            } else {
                for (std::size_t i = 0; i < count * width; ++i) to[i] = static_cast<float>(from[i]) * scale;
            }
        }
        voice.position += count;
        done += count;
    }
    if (audible) std::fill(scratch.begin() + static_cast<std::ptrdiff_t>(done * width),
                           scratch.begin() + static_cast<std::ptrdiff_t>(frames * width), 0.0f);
    return voice.loop || voice.position < length;
}

void SoundMixer::MixBlock(float* out, std::size_t frames) {
    const std::size_t width = static_cast<std::size_t>(outChannels);
    const std::size_t count = frames * width;
    std::fill(sum.begin(), sum.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    // A voice is added before it is erased, so the last frames of a cue are still heard.
    std::erase_if(playing, [&](Voice& voice) {
        bool audible = !IsMuted(voice.channel);
        bool goesOn = Read(voice, frames, audible);
        if (audible) accumulate(sum.data(), scratch.data(), count, voice.volume);
        return !goesOn;
    });
    // The limiter: the gain drops at once to what keeps the loudest channel of a frame under
    // the ceiling, and comes back smoothly once the sum is quieter again.
    for (std::size_t f = 0; f < frames; ++f) {
        float level = 0;
        for (std::size_t c = 0; c < width; ++c) level = std::max(level, std::fabs(sum[f * width + c]) * headroom);
        loudestSum = std::max(loudestSum, level);
        // From gain 1, a level of 2 gives 0.891 / 2 = 0.4455 at once; quieter frames then creep
        // back by `release`. One gain serves all channels of a frame, which keeps their balance.
        float g = gain + (1 - gain) * release;
        if (level * g > ceiling) g = ceiling / level;
        gain = g;
        for (std::size_t c = 0; c < width; ++c) {
            float value = std::clamp(sum[f * width + c] * headroom * g, -ceiling, ceiling);
            loudest = std::max(loudest, std::fabs(value));
            if (out) out[f * width + c] = value;
        }
    }
}

void SoundMixer::Mix(float* out, std::size_t frames) {
    const std::size_t width = static_cast<std::size_t>(outChannels);
    for (std::size_t done = 0; done < frames;) {
        // `sum` and `scratch` hold only `blockFrames` frames: 1200 are mixed as 512, 512 and 176.
        std::size_t count = std::min(blockFrames, frames - done);
        MixBlock(out ? out + done * width : nullptr, count);
        done += count;
    }
}

void SoundMixer::MixSeconds(double seconds) {
    if (!(seconds > 0)) return;
    // At 22050 Hz, 0.25 s is 5512.5 frames, so successive calls mix 5512 and then 5513.
    pendingFrames += seconds * sampleRate;
    double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    if (playing.empty()) {
        gain = 1;   // nothing sounds: the limiter has long let go
        return;
    }
    Mix(nullptr, static_cast<std::size_t>(whole));
}
