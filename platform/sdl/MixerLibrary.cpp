/*
 * Opens SDL2_mixer at run time and fills an object with pointers to its functions. Open() loads
 * the file, looks up each name through Find(), and returns the object only when none is missing;
 * otherwise the caller gets null and a reason. LoadWAV() stands in for a macro of SDL_mixer, which
 * dlsym cannot find, and builds on a looked-up function.
 */
#include "platform/sdl/MixerLibrary.h"

#include <dlfcn.h>

namespace {

template <class F>
bool Find(void* handle, const char* name, F& function, std::string& failure) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    // An earlier reason is kept, so the message names one missing function even when several are
    // absent. This relies on the text being empty before the first lookup.
    if (!function && failure.empty()) failure = std::string("the sound library has no ") + name;
    return function != nullptr;
}

}  // namespace

std::unique_ptr<MixerLibrary> MixerLibrary::Open(const std::string& file, std::string& failure) {
    failure.clear();
    dlerror();
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        failure = "cannot load the sound library " + file + (reason ? std::string(" (") + reason + ")" : "");
        return nullptr;
    }
    std::unique_ptr<MixerLibrary> mixer(new MixerLibrary());
    // The single & is deliberate in effect: unlike && it does not stop at the first false, so
    // every lookup runs and every pointer is assigned.
    bool found = Find(handle, "Mix_Init", mixer->Init, failure) & Find(handle, "Mix_Quit", mixer->Quit, failure) &
                 Find(handle, "Mix_OpenAudio", mixer->OpenAudio, failure) &
                 Find(handle, "Mix_CloseAudio", mixer->CloseAudio, failure) &
                 Find(handle, "Mix_AllocateChannels", mixer->AllocateChannels, failure) &
                 Find(handle, "Mix_ReserveChannels", mixer->ReserveChannels, failure) &
                 Find(handle, "Mix_LoadWAV_RW", mixer->LoadWAV_RW, failure) &
                 Find(handle, "Mix_LoadMUS", mixer->LoadMUS, failure) &
                 Find(handle, "Mix_FreeChunk", mixer->FreeChunk, failure) &
                 Find(handle, "Mix_FreeMusic", mixer->FreeMusic, failure) &
                 Find(handle, "Mix_PlayChannelTimed", mixer->PlayChannelTimed, failure) &
                 Find(handle, "Mix_PlayMusic", mixer->PlayMusic, failure) &
                 Find(handle, "Mix_HaltChannel", mixer->HaltChannel, failure) &
                 Find(handle, "Mix_HaltMusic", mixer->HaltMusic, failure) &
                 Find(handle, "Mix_Volume", mixer->Volume, failure) &
                 Find(handle, "Mix_VolumeMusic", mixer->VolumeMusic, failure);
    if (!found) return nullptr;
    return mixer;
}

// The library stays loaded for the rest of the process, as a linked one would: some of those
// it brings along cannot be unloaded safely.
MixerLibrary::~MixerLibrary() = default;

Mix_Chunk* MixerLibrary::LoadWAV(const char* path) const {
    SDL_RWops* in = SDL_RWFromFile(path, "rb");
    // The 1 makes the mixer close the stream itself, whether or not decoding succeeds, so it must
    // not be closed here.
    return in ? LoadWAV_RW(in, 1) : nullptr;
}
