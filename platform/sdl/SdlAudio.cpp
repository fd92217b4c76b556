/*
 * Plays looping and one-shot sounds by channel name on top of the mixer library. Update() moves
 * through three stages, starting the loader thread, waiting for it, then opening the device;
 * OpenNow() does the same in one call. Until the device is settled, loops are only noted, and
 * OpenDevice() starts them. After that, names are mapped to mixer channels, and the record of who
 * played last on each one lets volume changes and stops reach the right sound. Apart from Load(),
 * the methods share their state without a lock and belong on one thread.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace {
constexpr int mixerChannels = 24;
constexpr int loopSlots = 4;   // the first mixer channels are kept for looping sounds
}  // namespace

namespace {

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

}  // namespace

SdlAudio::SdlAudio(std::string audioFolder, std::string library)
    : folder(std::move(audioFolder)), library(std::move(library)) {}

// Runs on the loader thread or, without one, on the caller's. The flag is stored last with release
// order, so whoever reads it as true with acquire order also sees the mixer and the failure text.
void SdlAudio::Load() {
    std::string failure;
    mixer = MixerLibrary::Open(library, failure);
    loadFailure = failure;
    loaded.store(true, std::memory_order_release);
}

SdlAudio::~SdlAudio() {
    // The thread writes to members of this object, and destroying a std::thread that is still
    // joinable ends the process.
    if (loader.joinable()) loader.join();
    if (!open) return;
    // Playback stops before the clips are freed, and the clips are freed while the mixer is still
    // open. Nothing of this is needed when the device never opened.
    mixer->HaltMusic();
    mixer->HaltChannel(-1);
    for (auto& [name, chunk] : chunks)
        if (chunk) mixer->FreeChunk(chunk);
    for (auto& [name, music] : musics)
        if (music) mixer->FreeMusic(music);
    mixer->CloseAudio();
    mixer->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Update() {
    if (settled) return;
    if (loaded.load(std::memory_order_acquire)) {
        OpenDevice();
        return;
    }
    if (loader.joinable()) return;   // still loading
    try {
        loader = std::thread([this] { Load(); });
    } catch (const std::system_error&) {
        // This sets the loaded flag before returning, so the next Update() goes on to open the
        // device.
        Load();   // no thread to spare: loaded here instead
    }
}

void SdlAudio::OpenNow() {
    if (settled) return;
    // Loads here only if no thread was started; otherwise the join in OpenDevice() does the
    // waiting.
    if (!loaded.load(std::memory_order_acquire) && !loader.joinable()) Load();
    OpenDevice();
}

void SdlAudio::OpenDevice() {
    if (loader.joinable()) loader.join();
    // Set before anything can fail, so the device is tried once and PlayLoop() no longer queues
    // clips.
    settled = true;
    std::string failure;   // why the game has no sound
    if (!mixer) {
        failure = "no sound: " + loadFailure;
    } else {
        // Standard error comes back at the end of this block, before the outcome is logged.
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no sound: ") + SDL_GetError();
        } else {
            mixer->Init(MIX_INIT_OGG);
            // 44100 samples a second, two output channels, and a buffer of 1024 sample frames.
            if (mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failure = std::string("no sound device: ") + SDL_GetError();
                // Undone right here, because the destructor skips its cleanup when the device is
                // not open.
                mixer->Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    // What was asked to loop meanwhile starts now (or, without sound, never).
    std::map<std::string, std::string> wanted;
    // The map has to be emptied first: PlayLoop() returns early for a clip already listed as
    // looping, so the queued ones would never start. Without sound, the empty map also makes
    // Looping() report nothing.
    wanted.swap(loops);
    if (!failure.empty()) {
        Log::Warning(failure + "; the game plays silently");
        return;
    }
    open = true;
    mixer->AllocateChannels(mixerChannels);
    // The mixer returns how many it really set aside. Those are passed over when a one-shot asks
    // for any free channel.
    reserved = mixer->ReserveChannels(loopSlots);
    owners.assign(mixerChannels, "");
    for (auto& [channel, clip] : wanted) PlayLoop(channel, clip);
}

std::string SdlAudio::PathOf(const std::string& clip) const {
    // Empty names, absolute paths and names containing ".." count as missing; a subfolder such as
    // "a/b" is accepted.
    if (clip.empty() || clip.find("..") != std::string::npos || clip[0] == '/') return "";
    std::error_code error;
    // The order matters when both files exist: the .wav is taken.
    for (const char* extension : {".wav", ".ogg"}) {
        std::string path = folder + "/" + clip + extension;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return "";
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
    if (auto found = chunks.find(clip); found != chunks.end()) return found->second;
    std::string path = PathOf(clip);
    Mix_Chunk* chunk = path.empty() ? nullptr : mixer->LoadWAV(path.c_str());
    if (!chunk) Log::Warning("sound '" + clip + "' not found in " + folder + (path.empty() ? "" : std::string(": ") + SDL_GetError()));
    // A null is stored as well, so a missing clip is searched for and logged once, not at each
    // play.
    chunks[clip] = chunk;
    return chunk;
}

Mix_Music* SdlAudio::Music(const std::string& clip) {
    if (auto found = musics.find(clip); found != musics.end()) return found->second;
    std::string path = PathOf(clip);
    Mix_Music* music = path.empty() ? nullptr : mixer->LoadMUS(path.c_str());
    if (!music) Log::Warning("music '" + clip + "' not found in " + folder + (path.empty() ? "" : std::string(": ") + SDL_GetError()));
    musics[clip] = music;
    return music;
}

int SdlAudio::LoopChannel(const std::string& channel) {
    if (auto found = loopChannels.find(channel); found != loopChannels.end()) return found->second;
    // Slots go out in order of first use and stay with the name. With four reserved, the first
    // four names get 0 to 3 and a fifth gets 3 again; with none reserved, all get 0.
    int next = static_cast<int>(loopChannels.size());
    // More looping channels than kept slots share the last one.
    int slot = std::min(next, std::max(reserved, 1) - 1);
    loopChannels[channel] = slot;
    return slot;
}

void SdlAudio::ApplyVolume(const std::string& channel) {
    if (!open) return;
    bool silent = IsMuted(channel);
    if (channel == musicChannel) {
        mixer->VolumeMusic(silent ? 0 : MIX_MAX_VOLUME);
        return;
    }
    // Covers one-shots as well as the loop, since both record their owner. With a scale of 0.5,
    // unmuting sets 64 out of 128.
    for (int i = 0; i < static_cast<int>(owners.size()); ++i)
        if (owners[i] == channel) {
            float scale = volumes.count(i) ? volumes[i] : 1;
            mixer->Volume(i, silent ? 0 : static_cast<int>(std::lround(MIX_MAX_VOLUME * scale)));
        }
}

void SdlAudio::PlayLoop(const std::string& channel, const std::string& clip) {
    if (!open) {
        if (!settled) loops[channel] = clip;   // starts when the device opens
        return;
    }
    // The same clip asked for again keeps playing instead of starting over.
    if (auto found = loops.find(channel); found != loops.end() && found->second == clip) return;
    // Also removes the old entry, so if the new clip cannot start, the channel is reported as not
    // looping.
    Stop(channel);
    if (channel == musicChannel) {
        Mix_Music* music = Music(clip);
        if (!music || mixer->PlayMusic(music, -1) != 0) return;
    } else {
        Mix_Chunk* chunk = Chunk(clip);
        int slot = LoopChannel(channel);
        if (!chunk || mixer->PlayChannel(slot, chunk, -1) < 0) return;
        owners[slot] = channel;
        volumes[slot] = 1;
    }
    loops[channel] = clip;
    // Needed after each start: the mixer channel may still carry an earlier sound's volume, and a
    // muted channel has to begin silent.
    ApplyVolume(channel);
}

void SdlAudio::Stop(const std::string& channel) {
    loops.erase(channel);
    if (!open) return;
    if (channel == musicChannel) {
        mixer->HaltMusic();
        return;
    }
    // A shared slot may have been taken over by another name; the owner check keeps that one's
    // loop playing. One-shots of this channel are left to run out.
    if (auto found = loopChannels.find(channel); found != loopChannels.end() && owners[found->second] == channel)
        mixer->HaltChannel(found->second);
}

void SdlAudio::PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) {
    if (!open || IsMuted(channel) || volumeScale <= 0) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    // With -1 the mixer picks a free channel outside the reserved ones. When all are busy it
    // returns a negative number and the sound is dropped.
    int played = mixer->PlayChannel(-1, chunk, 0);
    if (played < 0 || played >= static_cast<int>(owners.size())) return;
    owners[played] = channel;
    // Remembered so that unmuting restores this level instead of full volume. A scale of 0.25
    // gives 32 out of 128, and anything above 1 is capped.
    volumes[played] = std::min(volumeScale, 1.0f);
    mixer->Volume(played, static_cast<int>(std::lround(MIX_MAX_VOLUME * volumes[played])));
}

void SdlAudio::SetMuted(const std::string& channel, bool value) {
    if (value) muted.insert(channel);
    else muted.erase(channel);
    ApplyVolume(channel);
}

std::string SdlAudio::Looping(const std::string& channel) const {
    auto found = loops.find(channel);
    return found == loops.end() ? "" : found->second;
}
