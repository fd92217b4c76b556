#include "platform/sdl/SdlAudio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <filesystem>
#include <system_error>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

// The rate the game's sounds are made at: the device is opened at it and SDL brings the mix to
// the sound card's own rate as it plays, so that no clip is converted and held at twice its size.
constexpr int wantedRate = 22050;
constexpr int wantedChannels = 2;
constexpr int deviceFrames = 512;   // about 23 ms a buffer

// The sound libraries underneath SDL write their own lines to standard error while they look
// for a device (eight of them when there is no sound card). The game says in one line what
// it found; theirs are held back while it looks.
class QuietStandardError {
public:
    // The descriptor is switched for the whole process, not just this thread. Flushing first sends
    // lines already buffered to the real standard error.
    QuietStandardError() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        // Whatever was buffered meanwhile must leave while the descriptor still points at
        // /dev/null, or it would appear after the switch back.
        std::fflush(stderr);
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

// The voices are added up by SDL's own mixing.
void MixWithSdl(float* into, const float* from, std::size_t count, int volume) {
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(into), reinterpret_cast<const Uint8*>(from), AUDIO_F32SYS,
                       static_cast<Uint32>(count * sizeof(float)), volume);
}

static_assert(SoundMixer::fullVolume == SDL_MIX_MAXVOLUME);

}  // namespace

SdlAudio::SdlAudio(std::string audioFolder) : folder(std::move(audioFolder)) {}

SdlAudio::~SdlAudio() {
    if (decoder.joinable()) decoder.join();
    if (!mixer) return;
    SDL_CloseAudioDevice(device);
    mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Feed(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    std::size_t width = static_cast<std::size_t>(audio.mixer->channels());
    audio.mixer->Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (sizeof(float) * width));
}

void SdlAudio::Update() {
    if (!settled) {
        Open();
        return;
    }
    if (decoder.joinable() && decoded.load(std::memory_order_acquire)) StartLoops();
}

void SdlAudio::OpenNow() {
    if (!settled) Open();
    if (decoder.joinable()) StartLoops();
}

void SdlAudio::Open() {
    settled = true;
    std::string failure;   // why the game has no sound
    SDL_AudioSpec have{};
    {
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no sound: ") + SDL_GetError();
        } else {
            SDL_AudioSpec want{};
            want.freq = wantedRate;
            want.format = AUDIO_F32SYS;   // SDL converts to the hardware's own format when it differs
            want.channels = wantedChannels;
            want.samples = deviceFrames;
            want.callback = &SdlAudio::Feed;
            want.userdata = this;
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            if (device == 0) {
                failure = std::string("no sound device: ") + SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!failure.empty()) {
        loops.clear();   // what was asked to loop meanwhile never starts
        decodingLoops = false;
        Log::Warning(failure + "; the game plays silently");
        return;
    }
    int rate = have.freq, width = have.channels;
    mixer = std::make_unique<SoundMixer>(
        rate, width,
        [this, rate, width](const std::string& clip) {
            std::string failure;
            SoundMixer::ClipPointer decodedClip = Decode(clip, rate, width, failure);
            if (!failure.empty()) Log::Warning(failure);
            return decodedClip;
        },
        MixWithSdl);
    for (auto& channel : muted) mixer->SetMuted(channel, true);
    SDL_PauseAudioDevice(device, 0);
    // The loops asked for meanwhile (the music: many seconds of sound to convert) are decoded
    // beside the game, which goes on drawing; they start once they are ready.
    std::vector<std::string> names;
    for (auto& [channel, clip] : loops) names.push_back(clip);
    decoded.store(false, std::memory_order_relaxed);
    auto work = [this, names, rate, width] {
        for (auto& name : names) {
            std::string failure;
            ready[name] = Decode(name, rate, width, failure);
            if (!failure.empty()) failures.push_back(failure);
        }
        decoded.store(true, std::memory_order_release);
    };
    try {
        decoder = std::thread(work);
    } catch (const std::system_error&) {
        work();   // no thread to spare: decoded here instead
        StartLoops();
    }
}

void SdlAudio::StartLoops() {
    if (decoder.joinable()) decoder.join();
    for (auto& failure : failures) Log::Warning(failure);
    failures.clear();
    for (auto& [name, clip] : ready) mixer->Adopt(name, clip);
    ready.clear();
    std::map<std::string, std::string> wanted;
    wanted.swap(loops);
    decodingLoops = false;
    for (auto& [channel, clip] : wanted) PlayLoop(channel, clip);
}

SoundMixer::ClipPointer SdlAudio::Decode(const std::string& clip, int rate, int width, std::string& failure) const {
    if (clip.empty() || clip.find("..") != std::string::npos || clip.find('/') != std::string::npos) return nullptr;
    std::string path = folder + "/" + clip + ".wav";
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        failure = "sound '" + clip + "' not found in " + folder;
        return nullptr;
    }
    std::string bytes;
    try {
        bytes = DataFile::Read(path);
    } catch (const JsonIO::Error& e) {
        failure = std::string("sound '") + clip + "' cannot be read: " + e.what();
        return nullptr;
    }
    auto fail = [&](const std::string& why) {
        failure = "sound '" + clip + "' cannot be played: " + path + ": " + why;
        return nullptr;
    };
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!in || !SDL_LoadWAV_RW(in, 1, &spec, &data, &length)) return fail(SDL_GetError());
    std::string().swap(bytes);   // the file's bytes are of no more use
    // One channel stays one (the mixer spreads it); more become the device's.
    int channels = spec.channels == 1 ? 1 : width;
    // SDL's converter takes the whole clip at once (its stream, fed the same, leaves the last
    // thousand frames out), in a buffer of room to work in that it touches only as it needs.
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(channels), rate) < 0) {
        SDL_FreeWAV(data);
        return fail(SDL_GetError());
    }
    auto converted = std::make_shared<SoundMixer::Clip>();
    converted->channels = channels;
    if (!convert.needed) {   // already in the mixer's form
        const auto* samples = reinterpret_cast<const std::int16_t*>(data);
        converted->samples.assign(samples, samples + length / sizeof(std::int16_t));
        SDL_FreeWAV(data);
        return converted;
    }
    std::size_t room = static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1));
    std::unique_ptr<Uint8[]> work(new Uint8[room]);
    std::memcpy(work.get(), data, length);
    SDL_FreeWAV(data);
    convert.buf = work.get();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) return fail(SDL_GetError());
    std::size_t bytesOut = static_cast<std::size_t>(convert.len_cvt);
    const auto* samples = reinterpret_cast<const std::int16_t*>(work.get());
    converted->samples.assign(samples, samples + bytesOut / sizeof(std::int16_t));
    return converted;
}

void SdlAudio::PlayLoop(const std::string& channel, const std::string& clip) {
    if (!mixer || decodingLoops) {
        if (!settled || decodingLoops) loops[channel] = clip;   // starts when the device is ready
        return;
    }
    mixer->Load(clip);   // decoded before the device waits on it
    WithMixer([&](SoundMixer& m) { m.PlayLoop(channel, clip); });
}

void SdlAudio::Stop(const std::string& channel) {
    loops.erase(channel);
    WithMixer([&](SoundMixer& m) { m.Stop(channel); });
}

void SdlAudio::PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) {
    if (!mixer || IsMuted(channel) || !(volumeScale > 0)) return;
    mixer->Load(clip);
    WithMixer([&](SoundMixer& m) { m.PlayOnce(channel, clip, volumeScale); });
}

void SdlAudio::SetMuted(const std::string& channel, bool value) {
    if (value) muted.insert(channel);
    else muted.erase(channel);
    WithMixer([&](SoundMixer& m) { m.SetMuted(channel, value); });
}

std::string SdlAudio::Looping(const std::string& channel) const {
    if (!mixer || decodingLoops) {
        auto found = loops.find(channel);
        return found == loops.end() ? "" : found->second;
    }
    SDL_LockAudioDevice(device);
    std::string clip = mixer->Looping(channel);
    SDL_UnlockAudioDevice(device);
    return clip;
}
