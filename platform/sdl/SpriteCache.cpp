#include "platform/sdl/SpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/sdl/ImageLibrary.h"

namespace {

// The cast matters: isspace is undefined for negative values, which bytes of non-ASCII text can be
// where char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Where the root <svg element starts; npos when there is none.
std::size_t FindRoot(const std::string& svg) {
    // The character after the match must end the tag name, so an element whose name merely begins
    // with "svg" is passed over.
    for (std::size_t at = svg.find("<svg"); at != std::string::npos; at = svg.find("<svg", at + 1)) {
        char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        if (IsSpace(next) || next == '>' || next == '/') return at;
    }
    return std::string::npos;
}

// The value is held without its quotes and with entities as written, so Stretched can copy it back
// unchanged.
struct Attribute {
    std::string name, value;
};

// The attributes of the tag text between "<svg" and its closing ">".
std::vector<Attribute> Attributes(const std::string& tag) {
    std::vector<Attribute> out;
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        std::size_t nameStart = i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=') ++i;
        Attribute a{tag.substr(nameStart, i - nameStart), ""};
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && IsSpace(tag[i])) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                char quote = tag[i++];
                std::size_t end = tag.find(quote, i);
                // With no closing quote the value takes the rest of the text; i then lands past
                // the end, which every later test allows for.
                if (end == std::string::npos) end = tag.size();
                a.value = tag.substr(i, end - i);
                i = end + 1;
            }
        }
        // The name is empty only at the end of the text or before a stray '=', and nothing is
        // recorded then.
        if (!a.name.empty()) out.push_back(a);
        else ++i;
    }
    return out;
}

// Reads the leading number and ignores what follows: "24px" gives 24, while empty or non-numeric
// text gives 0, which Stretched takes as no size.
float Length(const std::string& value) { return std::strtof(value.c_str(), nullptr); }

// Reads and writes pixels as ARGB8888, so other formats must be converted first. The weights add
// up to 1, which keeps white at 255; pure red becomes 76 (0.299 * 255 = 76.2). Alpha is left
// alone.
void Desaturate(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            float grey = 0.299f * ((p >> 16) & 255) + 0.587f * ((p >> 8) & 255) + 0.114f * (p & 255);
            auto g = static_cast<Uint32>(std::lround(grey));
            row[x] = (p & 0xff000000u) | (g << 16) | (g << 8) | g;
        }
    }
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string spriteFolder) : renderer(renderer), folder(std::move(spriteFolder)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_height > 0)
            maxSize = std::min({maxSize, info.max_texture_width, info.max_texture_height});
        streamed = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

// SDL frees a renderer's textures along with it, so the cache must be destroyed while the renderer
// still exists.
SpriteCache::~SpriteCache() { Clear(); }

// Rounds up to a multiple of 2, 4 or 8, so nearly equal sizes share one texture: 101 becomes 102,
// 129 becomes 132 and 513 becomes 520.
int SpriteCache::QuantisedSize(int pixels) {
    int step = pixels <= 128 ? 2 : pixels <= 512 ? 4 : 8;
    return (pixels + step - 1) / step * step;
}

// Rewrites the root tag so the drawing fills width by height whatever its own proportions; the
// text before and after the tag is kept. Without a complete root tag the source comes back
// unchanged.
std::string SpriteCache::Stretched(const std::string& svg, int width, int height) {
    std::size_t start = FindRoot(svg);
    if (start == std::string::npos) return svg;
    std::size_t end = svg.find('>', start);
    if (end == std::string::npos) return svg;
    bool selfClosing = svg[end - 1] == '/';
    // Skips the four characters of "<svg" and leaves out a closing '/', which is added again
    // below. For "<svg/>" the length is 5 - 4 - 1 = 0, so there are no attributes.
    auto attributes = Attributes(svg.substr(start + 4, end - start - 4 - (selfClosing ? 1 : 0)));
    std::string viewBox, w, h;
    for (auto& a : attributes) {
        if (a.name == "viewBox") viewBox = a.value;
        if (a.name == "width") w = a.value;
        if (a.name == "height") h = a.value;
    }
    // Stretching needs the drawing's own coordinates; an SVG that gives neither is left as it is.
    if (viewBox.empty()) {
        if (Length(w) <= 0 || Length(h) <= 0) return svg;
        // The old size becomes the coordinate range: width "24px" and height "16" give the viewBox
        // "0 0 24 16".
        std::ostringstream box;
        box << "0 0 " << Length(w) << " " << Length(h);
        viewBox = box.str();
    }
    std::ostringstream root;
    root << "<svg";
    // The four attributes written anew below are left out here, since XML forbids the same
    // attribute twice. A value containing a double quote goes back in single quotes, the only kind
    // that could have enclosed it.
    for (auto& a : attributes)
        if (a.name != "width" && a.name != "height" && a.name != "viewBox" && a.name != "preserveAspectRatio")
            root << " " << a.name << (a.value.find('"') == std::string::npos ? "=\"" + a.value + "\"" : "='" + a.value + "'");
    root << " viewBox=\"" << viewBox << "\" width=\"" << width << "\" height=\"" << height
         << "\" preserveAspectRatio=\"none\"" << (selfClosing ? "/>" : ">");
    return svg.substr(0, start) + root.str() + svg.substr(end + 1);
}

const std::string* SpriteCache::Source(const std::string& name) {
    auto found = sources.find(name);
    if (found == sources.end()) {
        std::string text;
        std::string path = folder + "/" + name + ".svg";
        bool safe = !name.empty() && name.find("..") == std::string::npos && name[0] != '/';
        if (safe) {
            try {
                text = DataFile::Read(path);
            } catch (const JsonIO::Error& e) {
                Log::Warning(std::string("sprite '") + name + "' not read: " + e.what());
            }
        } else {
            Log::Warning("sprite '" + name + "' not found: " + path);
        }
        found = sources.emplace(name, std::move(text)).first;
    }
    return found->second.empty() ? nullptr : &found->second;
}

// Can turn from true to false: Rasterise empties the stored text of a sprite it fails to draw.
bool SpriteCache::Exists(const std::string& name) { return Source(name) != nullptr; }

// Answers true only when every pixel is known to be solid; in doubt it says false, which costs a
// blended draw but not a wrong picture. The scan stops at the first pixel that is not solid.
bool SpriteCache::Opaque(SDL_Surface* surface) {
    if (!surface) return false;
    const SDL_PixelFormat* f = surface->format;
    if (f->Amask == 0) return true;
    if (f->BytesPerPixel != 4) return false;   // not worth the look: drawn blended
    // Remembers whether a lock was really taken, so that the unlock below matches it.
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (locked) SDL_UnlockSurface(surface);
    return opaque;
}

SpriteCache::Texture SpriteCache::Upload(SDL_Surface* surface) {
    Texture t;
    if (!surface) return t;
    // The pictures are kept in the screen's channel order (the vector pictures come drawn in
    // another), so that copying them is never a conversion of every pixel, frame after frame.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = argb;
        }
    }
    t.texture = SDL_CreateTextureFromSurface(renderer, surface);
    t.width = surface->w;
    t.height = surface->h;
    t.opaque = Opaque(surface);
    SDL_FreeSurface(surface);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t;
}

SpriteCache::Texture SpriteCache::Rasterise(const std::string& name, int width, int height, bool fit, bool grey) {
    const std::string* source = Source(name);
    if (!source) return {};
    // This copy must live until the stream is closed, because SDL_RWFromConstMem reads from the
    // memory it is given without copying it.
    std::string text = fit ? *source : Stretched(*source, width, height);
    const ImageLibrary* images = ImageLibrary::Get();
    if (!images) return {};
    SDL_RWops* in = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* drawn = in ? images->LoadSizedSVG_RW(in, width, height) : nullptr;
    if (in) SDL_RWclose(in);
    if (!drawn) {
        Log::Warning("sprite '" + name + "' could not be drawn: " + SDL_GetError());
        // Empties the stored text so that later requests stop at Source instead of failing and
        // logging again each frame. A missing image library returns earlier and leaves the text,
        // so the sprite can still be drawn later.
        sources[name].clear();
        return {};
    }
    ++rasterised;
    if (grey) {
        // The loader's pixel format is not assumed; Desaturate needs ARGB8888.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(drawn);
        if (!argb) return {};
        Desaturate(argb);
        drawn = argb;
    }
    return Upload(drawn);
}

// Gives a texture at once, at the size clamped and then rounded up, so it may be larger than
// asked: 101 by 50 yields 102 by 50, and 0 is treated as 1 and yields 2. Returns null when the
// sprite cannot be drawn.
const SpriteCache::Texture* SpriteCache::Get(const std::string& name, int width, int height, bool fit, bool grey) {
    width = QuantisedSize(std::clamp(width, 1, maxSize));
    height = QuantisedSize(std::clamp(height, 1, maxSize));
    Key key{name, width, height, fit, grey};
    auto found = textures.find(key);
    if (found == textures.end()) {
        Texture made = Rasterise(name, width, height, fit, grey);
        if (!made.texture) return nullptr;
        found = textures.emplace(key, Cached{made, frame}).first;
    }
    found->second.lastUsed = frame;
    return &found->second.texture;
}

const SpriteCache::Texture* SpriteCache::Exact(const std::string& name, int width, int height, bool fit, bool grey) {
    // Sizes out of range are refused rather than clamped, since a clamped texture would not be
    // exact.
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) return nullptr;
    Key key{name, width, height, fit, grey};
    auto [asked, fresh] = exactSizes.try_emplace(key, Asked{frame, false});
    // First asked in frame 10, a size gets null; asked again in frame 11 it is steady, because 10
    // == 11 - 1, and is drawn. Had frame 11 been skipped, frame 12 would start the wait again.
    // Further requests within one frame change nothing. This keeps a size that changes every frame
    // from being rasterised each time.
    if (!fresh && asked->second.lastFrame != frame) {
        asked->second.steady = asked->second.lastFrame == frame - 1;
        asked->second.lastFrame = frame;
    }
    if (!asked->second.steady) return nullptr;
    auto found = textures.find(key);
    if (found == textures.end()) {
        DropRoundedCopies(key);
        Texture made = Rasterise(name, width, height, fit, grey);
        if (!made.texture) return nullptr;
        found = textures.emplace(key, Cached{made, frame}).first;
    }
    found->second.lastUsed = frame;
    return &found->second.texture;
}

namespace {

// A white picture painted by `coverage(x, y)` (0..1 per pixel centre) as its alpha.
template <class F>
SDL_Surface* Paint(int width, int height, F coverage) {
    // The colour is white throughout and the shape lies in the alpha, so one picture serves any
    // tint. The caller owns the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            float c = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            // Most pixels lie wholly inside or outside: only the edge needs rounding.
            Uint32 alpha = c >= 1.0f ? 255u : c <= 0.0f ? 0u : static_cast<Uint32>(std::lround(c * 255));
            // Clear pixels are white too, so filtering between a clear and a solid neighbour does
            // not darken the edge.
            row[x] = (alpha << 24) | 0x00ffffffu;
        }
    }
    return s;
}

// How far in from each corner the clear and soft pixels of an ARGB picture reach: every
// pixel outside the four corner squares of that size is solid (-1: the corners meet).
int SolidInset(const SDL_Surface* s) {
    // Each pixel that is not solid needs a corner square as large as its greater distance from the
    // nearest side edge and the nearest top or bottom edge, counted from 1. In a 20 by 20 picture,
    // pixel (2, 0) gives max(3, 1) = 3. An inset of 10 there would leave no solid band between the
    // corners, hence -1.
    int inset = 0;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        int fromEdgeY = std::min(y + 1, s->h - y);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 255) inset = std::max(inset, std::max(std::min(x + 1, s->w - x), fromEdgeY));
    }
    return 2 * inset < s->w && 2 * inset < s->h ? inset : -1;
}

}  // namespace

void SpriteCache::DropRoundedCopies(const Key& exact) {
    // While its size was new the picture was drawn from a rounded-up copy (of its size on
    // screen rounded up, which may be a pixel more than its size in whole pixels); that copy
    // is of no more use once this one exists, unless another image is still drawn from it.
    // Given back first, its pixels make room for the new ones.
    const auto& [name, width, height, fit, grey] = exact;
    // A set, because the nine neighbouring sizes round to only a few: widths 100, 101 and 102
    // become 100 and 102.
    std::set<std::pair<int, int>> sizes;
    for (int w = width - 1; w <= width + 1; ++w)
        for (int h = height - 1; h <= height + 1; ++h)
            sizes.emplace(QuantisedSize(std::clamp(w, 1, maxSize)), QuantisedSize(std::clamp(h, 1, maxSize)));
    for (auto [w, h] : sizes) {
        Key rounded{name, w, h, fit, grey};
        // An exact size can itself be a rounded one, such as 100, and its own key must be passed
        // over.
        auto copy = rounded != exact ? textures.find(rounded) : textures.end();
        if (copy == textures.end()) continue;
        // A copy used in this frame cannot be destroyed here: the renderer holds back its draws,
        // and one of them may still refer to the texture.
        if (copy->second.lastUsed == frame) {
            superseded.push_back(rounded);
        } else {
            SDL_DestroyTexture(copy->second.texture.texture);
            textures.erase(copy);
        }
    }
}

namespace {

// What painting a rounded box found out about its pixels.
struct RoundedPainted {
    bool opaque = true;    // every pixel solid
    int solidInset = 0;    // as SolidInset tells it
    std::vector<SpriteCache::Texture::Band> bands;   // when the corners meet
};

// Bands across a box whose rows are solid from `solidFrom[y]` to the mirror column (`width`
// when no pixel of the row is): rows join a band while where their solid part starts differs
// by a few pixels at most, so that little that is solid is left outside the bands' solid parts.
std::vector<SpriteCache::Texture::Band> Bands(const std::vector<int>& solidFrom, int width) {
    constexpr int spread = 16;
    std::vector<SpriteCache::Texture::Band> bands;
    const int height = static_cast<int>(solidFrom.size());
    for (int top = 0; top < height;) {
        int lowest = solidFrom[static_cast<std::size_t>(top)], highest = lowest, end = top + 1;
        for (; end < height; ++end) {
            int from = solidFrom[static_cast<std::size_t>(end)];
            if (std::max(highest, from) - std::min(lowest, from) > spread) break;
            lowest = std::min(lowest, from);
            highest = std::max(highest, from);
        }
        int left = highest, right = width - highest;
        if (right <= left) left = right = width / 2;   // nothing solid across the whole band
        bands.push_back({top, end - top, left, right});
        top = end;
    }
    return bands;
}

// A white rounded box of `width` x `height` pixels with corners of `radius`, painted into
// `pixels` (ARGB8888, `pitch` bytes a row), each pixel's alpha how far its centre lies inside
// the outline. The box is the same in its four quarters, mirrored exactly (a pixel centre and
// its mirror image lie the same whole or half pixel from the middle): one quarter is worked
// out and copied to the others, and along a straight side, where only the distance across
// counts, a row's or column's value is worked out once.
RoundedPainted PaintRounded(void* pixels, int pitch, int width, int height, int radius) {
    RoundedPainted painted;
    float halfW = width / 2.0f, halfH = height / 2.0f, r = static_cast<float>(radius);
    auto row = [&](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch); };
    auto alphaOf = [&](float dx, float dy) {
        float c = std::clamp(0.5f - (std::sqrt(dx * dx + dy * dy) - r), 0.0f, 1.0f);
        // Most pixels lie wholly inside or outside: only the edge needs rounding.
        return c >= 1.0f ? 255u : c <= 0.0f ? 0u : static_cast<Uint32>(std::lround(c * 255));
    };
    const int halfCols = (width + 1) / 2, halfRows = (height + 1) / 2;
    int softReach = 0;   // in the row worked out last: how far in from the left its soft pixels reach (0: none)
    std::vector<int> solidFrom(static_cast<std::size_t>(height), width);   // each row's first solid column
    for (int y = 0; y < halfRows; ++y) {
        float dy = std::max(std::fabs(y + 0.5f - halfH) - (halfH - r), 0.0f);
        Uint32* top = row(y);
        Uint32* bottom = row(height - 1 - y);
        // The rows along the straight sides are all alike: copied from the first of them.
        if (dy == 0.0f && y > 0) {
            float above = std::max(std::fabs(y - 0.5f - halfH) - (halfH - r), 0.0f);
            if (above == 0.0f) {
                std::memcpy(top, row(y - 1), static_cast<std::size_t>(width) * sizeof(Uint32));
                if (bottom != top) std::memcpy(bottom, top, static_cast<std::size_t>(width) * sizeof(Uint32));
                if (softReach > 0) painted.solidInset = std::max(painted.solidInset, std::max(softReach, y + 1));
                solidFrom[static_cast<std::size_t>(y)] = solidFrom[static_cast<std::size_t>(height - 1 - y)] =
                    solidFrom[static_cast<std::size_t>(y - 1)];
                continue;
            }
        }
        softReach = 0;
        int firstSolid = -1;
        Uint32 straight = alphaOf(0.0f, dy);   // where the distance along the row does not count
        for (int x = 0; x < halfCols; ++x) {
            float dx = std::max(std::fabs(x + 0.5f - halfW) - (halfW - r), 0.0f);
            Uint32 alpha = dx == 0.0f ? straight : alphaOf(dx, dy);
            if (alpha != 255) {
                painted.opaque = false;
                softReach = x + 1;
                painted.solidInset = std::max(painted.solidInset, std::max(x + 1, y + 1));
            }
            // Nearer the middle a pixel is never less covered: the first solid one starts the run.
            if (alpha == 255 && firstSolid < 0) firstSolid = x;
            Uint32 pixel = (alpha << 24) | 0x00ffffffu;
            top[x] = pixel;
            top[width - 1 - x] = pixel;
            bottom[x] = pixel;
            bottom[width - 1 - x] = pixel;
        }
        if (firstSolid >= 0) solidFrom[static_cast<std::size_t>(y)] = solidFrom[static_cast<std::size_t>(height - 1 - y)] = firstSolid;
    }
    if (2 * painted.solidInset >= width || 2 * painted.solidInset >= height) painted.solidInset = -1;
    // The bands are kept where they leave less to blend than the four corner squares do.
    painted.bands = Bands(solidFrom, width);
    long long banded = 0, corners = 4LL * painted.solidInset * painted.solidInset;
    for (auto& b : painted.bands) banded += static_cast<long long>(width - (b.right - b.left)) * b.height;
    if (painted.opaque || (painted.solidInset >= 0 && corners <= banded)) painted.bands.clear();
    return painted;
}

// The same into a new surface (null when none can be made).
SDL_Surface* PaintRounded(int width, int height, int radius) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) PaintRounded(s->pixels, s->pitch, width, height, radius);
    return s;
}

}  // namespace

SpriteCache::Textures::iterator SpriteCache::KeepGenerated(const Key& key, SDL_Surface* surface) {
    // Must be measured before Upload, which frees the surface.
    int inset = SolidInset(surface);
    Texture made = Upload(surface);
    if (!made.texture) return textures.end();
    made.solidInset = inset;
    return textures.emplace(key, Cached{made, frame}).first;
}

template <class F>
const SpriteCache::Texture* SpriteCache::Generated(const Key& key, F coverage) {
    // The key has to describe the picture completely, radius included, because on a hit coverage
    // is not consulted at all.
    auto found = textures.find(key);
    if (found == textures.end()) {
        SDL_Surface* s = Paint(std::get<1>(key), std::get<2>(key), coverage);
        if (!s) return nullptr;
        found = KeepGenerated(key, s);
        if (found == textures.end()) return nullptr;
    }
    found->second.lastUsed = frame;
    return &found->second.texture;
}

const SpriteCache::Texture* SpriteCache::RoundedRect(int width, int height, int radius, int toWidth, int toHeight) {
    width = std::clamp(width, 1, maxSize);
    height = std::clamp(height, 1, maxSize);
    if (toWidth == width && toHeight == height) return RoundedRect(width, height, radius);
    if (toWidth < 1 || toHeight < 1 || toWidth > maxSize || toHeight > maxSize) return nullptr;
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    Key key{"#rounded:" + std::to_string(radius) + ":" + std::to_string(width) + "x" + std::to_string(height), toWidth,
            toHeight, false, false};
    auto found = textures.find(key);
    if (found == textures.end()) {
        // Made only for a size that held still since the frame before.
        auto [asked, fresh] = stretchSizes.try_emplace(key, Asked{frame, false});
        if (!fresh && asked->second.lastFrame != frame) {
            asked->second.steady = asked->second.lastFrame == frame - 1;
            asked->second.lastFrame = frame;
        }
        if (!asked->second.steady) return nullptr;
        SDL_Surface* s = PaintRounded(width, height, radius);
        SDL_Surface* to = s ? SDL_CreateRGBSurfaceWithFormat(0, toWidth, toHeight, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        bool made = to && SDL_SoftStretchLinear(s, nullptr, to, nullptr) == 0;
        if (s) SDL_FreeSurface(s);
        if (!made) {
            if (to) SDL_FreeSurface(to);
            return nullptr;
        }
        found = KeepGenerated(key, to);
        if (found == textures.end()) return nullptr;
    }
    found->second.lastUsed = frame;
    return &found->second.texture;
}

const SpriteCache::Texture* SpriteCache::RoundedRect(int width, int height, int radius) {
    width = std::clamp(width, 1, maxSize);
    height = std::clamp(height, 1, maxSize);
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    Key key{"#rounded:" + std::to_string(radius), width, height, false, false};
    auto found = textures.find(key);
    if (found == textures.end()) {
        Texture made;
        // The software renderer's textures are plain pixels in memory: the box is painted
        // straight into its texture, without a picture of its own to copy from.
        if (streamed) {
            made.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
            void* pixels = nullptr;
            int pitch = 0;
            if (made.texture && SDL_LockTexture(made.texture, nullptr, &pixels, &pitch) == 0) {
                RoundedPainted painted = PaintRounded(pixels, pitch, width, height, radius);
                SDL_UnlockTexture(made.texture);
                SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                made.width = width;
                made.height = height;
                made.opaque = painted.opaque;
                made.solidInset = painted.solidInset;
                made.bands = std::move(painted.bands);
                found = textures.emplace(key, Cached{made, frame}).first;
            } else if (made.texture) {
                SDL_DestroyTexture(made.texture);
            }
        }
        if (found == textures.end()) {
            SDL_Surface* s = PaintRounded(width, height, radius);
            if (!s) return nullptr;
            found = KeepGenerated(key, s);
            if (found == textures.end()) return nullptr;
        }
    }
    found->second.lastUsed = frame;
    return &found->second.texture;
}

const SpriteCache::Texture* SpriteCache::CornerMask(int radius) {
    radius = std::clamp(radius, 1, maxSize);
    float r = static_cast<float>(radius);
    // The reverse of a rounded box: solid outside the circle and clear within it. The circle's
    // centre is the square's bottom right corner, so this is the mask for a top left corner. With
    // radius 10, pixel (0, 0) lies 13.4 from the centre and is solid, while pixel (9, 9) lies 0.7
    // away and is clear.
    return Generated({"#corner", radius, radius, false, false}, [&](float x, float y) {
        float dx = r - x, dy = r - y;
        return 0.5f + (std::sqrt(dx * dx + dy * dy) - r);
    });
}

long long SpriteCache::bytes() const {
    long long total = 0;
    // Counts four bytes per pixel, so a 512 by 512 texture adds 1048576; the 4LL keeps the product
    // from overflowing int.
    for (auto& [key, cached] : textures) total += 4LL * cached.texture.width * cached.texture.height;
    return total;
}

std::vector<SpriteCache::Picture> SpriteCache::Pictures() const {
    std::vector<Picture> held;
    for (auto& [key, cached] : textures) held.push_back({std::get<0>(key), cached.texture.width, cached.texture.height});
    return held;
}

int SpriteCache::Held(const std::string& name) const {
    int held = 0;
    // Keys are ordered by name first and stored sizes are at least 1, so this bound comes before
    // every entry of the name and the entries follow one another.
    for (auto it = textures.lower_bound(Key{name, 0, 0, false, false}); it != textures.end() && std::get<0>(it->first) == name; ++it)
        ++held;
    return held;
}

void SpriteCache::EndFrame() {
    for (const Key& key : superseded) {
        auto found = textures.find(key);
        if (found != textures.end() && found->second.lastUsed != frame) {
            SDL_DestroyTexture(found->second.texture.texture);
            textures.erase(found);
        }
    }
    superseded.clear();
    ++frame;
    // The sweep over the whole map runs once in 60 frames, so an unused texture can outlast
    // keepFrames by up to 59 frames.
    if (frame % 60 != 0) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > keepFrames) {
            SDL_DestroyTexture(it->second.texture.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // The number has just advanced, so a size asked for in the frame now ending has a difference
    // of 1 and stays steady. Older entries would have to start their wait again anyway.
    std::erase_if(exactSizes, [&](const auto& entry) { return frame - entry.second.lastFrame > 1; });
    std::erase_if(stretchSizes, [&](const auto& entry) { return frame - entry.second.lastFrame > 1; });
}

// Makes every pointer handed out before invalid. The SVG texts stay, so sprites are drawn again
// without reading files and failed ones remain failed; exact and stretched sizes must hold still
// for two frames once more.
void SpriteCache::Clear() {
    for (auto& [key, cached] : textures) SDL_DestroyTexture(cached.texture.texture);
    textures.clear();
    exactSizes.clear();
    stretchSizes.clear();
    superseded.clear();
}
