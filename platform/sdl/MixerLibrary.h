#pragma once
// SDL2_mixer opened at run time instead of linked: the library and the fourteen it brings
// along (decoders, synthesizers) take longer to load than the whole first frame, and the
// game shows that frame without them. Open() may run on any thread; the functions are
// called on the thread that plays the sound. Without the library the game plays silently.
#include <SDL_mixer.h>

#include <memory>
#include <string>

class MixerLibrary {
public:
    // The library by its installed name (SONAME) or a path. Null when it cannot be loaded
    // or lacks a function the game calls; `failure` then says why.
    static std::unique_ptr<MixerLibrary> Open(const std::string& file, std::string& failure);
    static constexpr const char* defaultFile = "libSDL2_mixer-2.0.so.0";

    ~MixerLibrary();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;

    // A sound file read into a chunk; null when it cannot be (SDL_GetError says why).
    Mix_Chunk* LoadWAV(const char* path) const;
    // Plays `chunk` on `channel` (-1: the first free one), looping `loops` more times.
    int PlayChannel(int channel, Mix_Chunk* chunk, int loops) const { return PlayChannelTimed(channel, chunk, loops, -1); }

private:
    MixerLibrary() = default;
};
