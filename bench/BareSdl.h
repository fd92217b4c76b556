#pragma once
// The yardsticks the game's figures are measured against: the least an SDL program must
// do to show what the game shows. Offscreen drivers, software renderer, as in the benchmarks.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace BareSdl {

// The drivers every desktop benchmark runs with: no display, no sound card, pixels in memory.
inline void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// A window with a renderer; both go when it does.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    Window(int width, int height) {
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
        if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    explicit operator bool() const { return renderer != nullptr; }
};

// A texture of `width` x `height` with soft-edged, partly clear pixels, as sprites and
// rendered texts are.
inline SDL_Texture* Picture(SDL_Renderer* renderer, int width, int height, Uint32 seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            Uint32 alpha = ((x + y + seed) % 7 == 0) ? 0 : ((x * 31 + y * 17 + seed) % 4 == 0 ? 128 : 255);
            row[x] = (alpha << 24) | ((seed * 40 + x) & 255) << 16 | ((y * 3) & 255) << 8 | (seed & 255);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace BareSdl
