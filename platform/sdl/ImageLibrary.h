#pragma once
// SDL2_image opened when a picture is first drawn or written instead of linked: the library
// and the seven it brings along (TIFF, WebP, JPEG and theirs) are not needed for the loading
// screen, and the game's first frame does not wait for them. Get() may be called from any
// thread; without the library it is null (logged once) and no picture is drawn or written.
#include <SDL_image.h>

#include <string>

class ImageLibrary {
public:
    static constexpr const char* defaultFile = "libSDL2_image-2.0.so.0";
    // The library, loaded on the first call; null when it cannot be.
    static const ImageLibrary* Get();
    // Why Get() is null ("" when it is not).
    static std::string Failure();

    decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
    decltype(&::IMG_SavePNG) SavePNG = nullptr;

private:
    ImageLibrary() = default;
};
