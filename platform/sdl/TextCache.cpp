/*
 * Keeps one rendered texture for each label address and hands it out again for as long as the
 * label would come out the same. Get marks the label as used and renders again only when Matches
 * finds a difference; EndFrame destroys what was not marked and clears the marks, so it must run
 * once per frame, after drawing. With caching off, each Get renders a new texture that lives until
 * EndFrame.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Label.h"
#include "platform/sdl/SpriteCache.h"

namespace {
// Gives the column of the alignment: 0 left, 1 centre, 2 right; a value of 5 gives 5 % 3 = 2,
// right.
int Horizontal(TextAlignment a) { return static_cast<int>(a) % 3; }
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer(renderer), rasterizer(fonts) {}

TextCache::~TextCache() { Clear(); }

TextRasterizer::Request TextCache::RequestFor(const Label& label, int pixelSize, int wrapWidth) const {
    TextRasterizer::Request r;
    r.text = label.text();
    r.pixelSize = pixelSize;
    r.bold = label.bold;
    r.color = label.color;
    // The letters are rendered solid, so a label that fades needs no new texture; Matches leaves
    // its alpha out for the same reason.
    r.color.a = 1;
    r.outlineColor = label.outlineColor;
    r.outline = OutlinePixels(label, pixelSize);
    r.wrapWidth = label.wrap ? wrapWidth : 0;
    r.horizontal = Horizontal(label.alignment);
    return r;
}

int TextCache::OutlinePixels(const Label& label, int pixelSize) {
    if (label.outlineWidth <= 0) return 0;
    float scale = label.fontSize > 0 ? pixelSize / label.fontSize : 1;
    // At font size 20 shown at 40 pixels the scale is 2, so an outline of 3 becomes 6 pixels. One
    // that rounds to 0 is kept at 1, so it does not vanish on small text.
    return std::max(1, static_cast<int>(std::lround(label.outlineWidth * scale)));
}

bool TextCache::Matches(const Cached& c, const Label& label, int pixelSize, int wrapWidth) {
    // The revision says the label changed; comparing the look too catches a field set
    // directly and a new label that took over a destroyed one's address.
    const TextRasterizer::Request& r = c.request;
    // Each value is derived here just as RequestFor derives it; a field added there needs a test
    // here, or stale textures stay in use.
    return c.revision == label.revision() && r.pixelSize == pixelSize && r.wrapWidth == (label.wrap ? wrapWidth : 0) &&
           r.bold == label.bold && r.color.r == label.color.r && r.color.g == label.color.g &&
           r.color.b == label.color.b && r.outlineColor == label.outlineColor &&
           r.outline == OutlinePixels(label, pixelSize) && r.horizontal == Horizontal(label.alignment) &&
           r.text == label.text();
}

const TextCache::Entry* TextCache::Get(const Label& label, int pixelSize, int wrapWidth) {
    if (!enabled) {
        // Kept to the frame's end: the frame is drawn once all of it is known.
        uncached.push_back(Render(RequestFor(label, pixelSize, wrapWidth)));
        // Empty text or a failed render leaves an entry without a texture, which callers get as
        // null.
        return uncached.back().texture ? &uncached.back() : nullptr;
    }
    Cached& c = cache[&label];
    c.used = true;
    if (!c.fresh && Matches(c, label, pixelSize, wrapWidth)) return c.entry.texture ? &c.entry : nullptr;
    Release(c.entry);
    c.request = RequestFor(label, pixelSize, wrapWidth);
    c.entry = Render(c.request);
    c.revision = label.revision();
    // Set even when no texture came out, so a label with empty text is not tried again until it
    // changes.
    c.fresh = false;
    return c.entry.texture ? &c.entry : nullptr;
}

TextCache::Entry TextCache::Render(const TextRasterizer::Request& request) {
    Entry entry;
    if (request.text.empty()) return entry;
    ++renders;
    SDL_Surface* surface = rasterizer.Render(request, entry.pad);
    if (!surface) return entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.opaque = SpriteCache::Opaque(surface);
    SDL_FreeSurface(surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry;
}

void TextCache::Release(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry = {};
}

void TextCache::EndFrame() {
    for (Entry& e : uncached) Release(e);
    uncached.clear();
    for (auto it = cache.begin(); it != cache.end();) {
        // Unused since the last call: the label may be gone, so its address is only a key here and
        // is not followed.
        if (!it->second.used) {
            Release(it->second.entry);
            it = cache.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (Entry& e : uncached) Release(e);
    uncached.clear();
    for (auto& [label, c] : cache) Release(c.entry);
    cache.clear();
}

std::vector<std::pair<int, int>> TextCache::Sizes() const {
    std::vector<std::pair<int, int>> sizes;
    for (auto& [label, cached] : cache)
        if (cached.entry.texture) sizes.emplace_back(cached.entry.width, cached.entry.height);
    return sizes;
}
