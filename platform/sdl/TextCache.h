#pragma once
// The rendered text of every label on screen, as textures. A label's text is rendered
// again only when the label changed (its revision, text or look) or its size on screen
// changed; labels that were not drawn in a frame give their textures back.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/TextRasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;
class Label;

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;   // pixels, outline included
        int pad = 0;                 // outline width around the letters
        bool opaque = false;         // no pixel is even partly clear (a box of solid colour)
    };

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label's text at `pixelSize`, broken to `wrapWidth` pixels (0: no wrapping).
    // With caching off, the texture lives until EndFrame.
    const Entry* Get(const Label& label, int pixelSize, int wrapWidth);
    // Drops the textures of labels not drawn since the last call.
    void EndFrame();
    void Clear();
    // The sizes in pixels of the texts held now.
    std::vector<std::pair<int, int>> Sizes() const;

    bool enabled = true;         // off: every label is rendered anew every frame (benchmarks)
    long long renders = 0;       // texts rendered so far

private:
    struct Cached {
        Entry entry;
        std::uint64_t revision = 0;
        TextRasterizer::Request request;
        bool used = false;
        bool fresh = true;       // not rendered yet
    };
    TextRasterizer::Request RequestFor(const Label& label, int pixelSize, int wrapWidth) const;
    static bool Matches(const Cached& cached, const Label& label, int pixelSize, int wrapWidth);
    static int OutlinePixels(const Label& label, int pixelSize);
    Entry Render(const TextRasterizer::Request& request);
    void Release(Entry& entry);

    SDL_Renderer* renderer;
    TextRasterizer rasterizer;
    std::unordered_map<const Label*, Cached> cache;
    std::deque<Entry> uncached;   // caching off: this frame's textures (a deque keeps their addresses)
};
