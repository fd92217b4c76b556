#pragma once
// The yardsticks the game's figures are measured against: the least an SDL program must
// do to show what the game shows. Offscreen drivers, software renderer, as in the benchmarks.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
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

// A picture of `width` x `height` shaped as a sprite is: a solid rounded body, a soft rim a
// pixel wide, clear corners. Opaque: solid throughout, drawn without blending.
inline SDL_Texture* Sprite(SDL_Renderer* renderer, int width, int height, bool opaque, Uint32 seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    float r = std::min(width, height) / 4.0f, halfW = width / 2.0f, halfH = height / 2.0f;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            float dx = std::max(std::abs(x + 0.5f - halfW) - (halfW - r), 0.0f);
            float dy = std::max(std::abs(y + 0.5f - halfH) - (halfH - r), 0.0f);
            float outside = dx * dx + dy * dy - r * r;
            Uint32 alpha = opaque || outside < -2 * r ? 255 : outside > 0 ? 0 : 128;
            row[x] = (alpha << 24) | ((seed * 40 + x) & 255) << 16 | ((y * 3) & 255) << 8 | (seed & 255);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return t;
}

// What one frame of a game asked of SDL, drawn again by the least an SDL program must do
// to put the same pixels on the screen: each fill over the same area (written when it is
// opaque, blended when not), each copy at the exact size it lands at (a picture of its own
// of that size, blended only when it has clear pixels or is see-through), each turned shape
// through the same corners. Nothing is stretched, nothing clipped away drawn.
class Replay {
public:
    struct Step {
        enum Kind { Fill, Copy, Shape } kind = Fill;
        SDL_Rect area{};
        bool translucent = false;
        int width = 0, height = 0;   // shapes: the picture's own size
        SDL_FPoint corners[4]{};
    };

    Replay(SDL_Renderer* renderer, std::vector<Step> steps) : renderer(renderer), steps(std::move(steps)) {
        for (Step& s : this->steps) {
            if (s.kind == Step::Shape && Upright(s)) {
                s.kind = Step::Copy;   // an upright shape lands as a copy
            }
            if (s.kind == Step::Copy && (s.area.w <= 0 || s.area.h <= 0)) continue;
            if (s.kind == Step::Copy) Picture(s.area.w, s.area.h, s.translucent);
            if (s.kind == Step::Shape && s.width > 0 && s.height > 0) Picture(s.width, s.height, s.translucent);
        }
    }
    ~Replay() {
        for (auto& [key, t] : pictures) SDL_DestroyTexture(t);
    }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    void Frame() {
        for (const Step& s : steps) {
            if (s.area.w <= 0 || s.area.h <= 0) continue;
            if (s.kind == Step::Fill) {
                SDL_SetRenderDrawBlendMode(renderer, s.translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, 200, 150, 100, s.translucent ? 160 : 255);
                SDL_RenderFillRect(renderer, &s.area);
            } else if (s.kind == Step::Copy) {
                SDL_RenderCopy(renderer, Picture(s.area.w, s.area.h, s.translucent), nullptr, &s.area);
            } else {
                SDL_Texture* t = s.width > 0 && s.height > 0 ? Picture(s.width, s.height, s.translucent) : nullptr;
                SDL_Color c{255, 255, 255, 255};
                SDL_Vertex v[4] = {{s.corners[0], c, {0, 0}}, {s.corners[1], c, {1, 0}}, {s.corners[2], c, {1, 1}},
                                   {s.corners[3], c, {0, 1}}};
                const int indices[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderSetClipRect(renderer, &s.area);
                SDL_RenderGeometry(renderer, t, v, 4, indices, 6);
                SDL_RenderSetClipRect(renderer, nullptr);
            }
        }
        SDL_RenderPresent(renderer);
    }

    // Pixels written and pixels blended in a frame (shapes by the rectangle around them).
    long long Written() const { return Count(false); }
    long long Blended() const { return Count(true); }

private:
    static bool Upright(const Step& s) {
        const SDL_FPoint* p = s.corners;
        return (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
               (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
    }
    long long Count(bool translucent) const {
        long long n = 0;
        for (const Step& s : steps)
            if (s.translucent == translucent) n += static_cast<long long>(std::max(s.area.w, 0)) * std::max(s.area.h, 0);
        return n;
    }
    SDL_Texture* Picture(int w, int h, bool translucent) {
        auto key = std::make_tuple(w, h, translucent);
        auto found = pictures.find(key);
        if (found != pictures.end()) return found->second;
        SDL_Texture* t = Sprite(renderer, w, h, !translucent, static_cast<Uint32>(pictures.size()));
        pictures.emplace(key, t);
        return t;
    }

    SDL_Renderer* renderer;
    std::vector<Step> steps;
    std::map<std::tuple<int, int, bool>, SDL_Texture*> pictures;
};

}  // namespace BareSdl
