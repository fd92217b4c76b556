/*
 * Opens SDL2_image at run time and hands out the functions it finds there as pointers. Get() runs
 * Load() a single time behind a once flag and keeps the outcome: either the filled library, or
 * null with the reason left in the shared text. Failure() goes through Get() first, so it reads
 * that text after the attempt has ended.
 */
#include "platform/sdl/ImageLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/Log.h"

namespace {

std::string failure;

// Loads the library and resolves what the game calls; stays loaded for the rest of the process.
const ImageLibrary* Load(ImageLibrary& library) {
    // Drops any older error, so that the text read after a failed dlopen belongs to this call.
    dlerror();
    void* handle = dlopen(ImageLibrary::defaultFile, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        failure = "cannot load the image library ";
        failure += ImageLibrary::defaultFile;
        if (reason) failure.append(" (").append(reason).append(")");
        return nullptr;
    }
    auto init = reinterpret_cast<decltype(&::IMG_Init)>(dlsym(handle, "IMG_Init"));
    library.LoadSizedSVG_RW = reinterpret_cast<decltype(&::IMG_LoadSizedSVG_RW)>(dlsym(handle, "IMG_LoadSizedSVG_RW"));
    library.SavePNG = reinterpret_cast<decltype(&::IMG_SavePNG)>(dlsym(handle, "IMG_SavePNG"));
    if (!init || !library.LoadSizedSVG_RW || !library.SavePNG) {
        failure = "the image library ";
        failure.append(ImageLibrary::defaultFile).append(" lacks a function the game needs");
        return nullptr;
    }
    init(IMG_INIT_PNG);
    return &library;
}

}  // namespace

const ImageLibrary* ImageLibrary::Get() {
    static ImageLibrary library;
    static const ImageLibrary* loaded = nullptr;
    static std::once_flag once;
    // Threads that arrive together wait here until the result is written. A failed load also
    // counts as done and is not tried again.
    std::call_once(once, [] {
        loaded = Load(library);
        if (!loaded) Log::Error(failure + ": no pictures can be drawn or saved");
    });
    return loaded;
}

std::string ImageLibrary::Failure() {
    Get();
    return failure;
}
