#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/ImageLook.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"

namespace {

constexpr float pi = 3.14159265358979f;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }


// A picture with no clear pixel, drawn at full strength, covers what is under it: it is
// written without blending, the same pixels for less work.
SDL_BlendMode Blending(bool opaque, Uint8 alpha) { return opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

void Tint(SDL_Texture* texture, Color c, bool opaque = false) {
    SDL_Color t = ToSdl(c);
    SDL_SetTextureColorMod(texture, t.r, t.g, t.b);
    SDL_SetTextureAlphaMod(texture, t.a);
    SDL_SetTextureBlendMode(texture, Blending(opaque, t.a));
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return {};
    return r;
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// `a` without `b`, as up to four rectangles appended to `out`.
void Subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
    SDL_Rect o = Intersection(a, b);
    if (Empty(o)) {
        out.push_back(a);
        return;
    }
    if (o.y > a.y) out.push_back({a.x, a.y, a.w, o.y - a.y});
    if (o.y + o.h < a.y + a.h) out.push_back({a.x, o.y + o.h, a.w, a.y + a.h - (o.y + o.h)});
    if (o.x > a.x) out.push_back({a.x, o.y, o.x - a.x, o.h});
    if (o.x + o.w < a.x + a.w) out.push_back({o.x + o.w, o.y, a.x + a.w - (o.x + o.w), o.h});
}

SDL_Vertex Vertex(float x, float y, SDL_Color color, float u, float v) { return {{x, y}, color, {u, v}}; }

// A rectangle turned by `angle` degrees (counter-clockwise on the canvas) about `pivot`, as two triangles.
void Quad(const SDL_FRect& r, SDL_FPoint pivot, float angle, SDL_Color color, SDL_Vertex out[4]) {
    float c = std::cos(angle * pi / 180), s = std::sin(angle * pi / 180);
    auto corner = [&](float x, float y, float u, float v) {
        float dx = x - pivot.x, dy = y - pivot.y;   // screen y runs down, so a canvas turn is clockwise here
        return Vertex(pivot.x + dx * c + dy * s, pivot.y - dx * s + dy * c, color, u, v);
    };
    out[0] = corner(r.x, r.y, 0, 0);
    out[1] = corner(r.x + r.w, r.y, 1, 0);
    out[2] = corner(r.x + r.w, r.y + r.h, 1, 1);
    out[3] = corner(r.x, r.y + r.h, 0, 1);
}

// The rectangle around a shape's corners.
SDL_FRect Around(const SDL_FPoint* p, int n) {
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::string& dataFolder)
    : renderer(renderer), fonts(dataFolder), spriteCache(renderer, dataFolder + "/sprites"), textCache(renderer, fonts) {
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() = default;

// ---- a frame ----

void SdlRenderer::BeginFrame() { clearPending = true; }

void SdlRenderer::Cleared() {
    if (!clearPending) return;
    clearPending = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Command c;
    c.kind = Command::Clear;
    c.clipped = false;
    c.color = {0, 0, 0, 255};
    c.blend = SDL_BLENDMODE_NONE;
    c.reach = c.covers = {0, 0, w, h};
    Queue(c);
    if (recording) recording->push_back({Drawn::Fill, {0, 0, w, h}, false, 0, 0, {}});
}

// ---- the frame's drawing, held until it is complete ----

SDL_Rect SdlRenderer::ClipNow() const {
    if (clips.empty()) return {};
    SDL_Rect c = clips.back();
    // An empty clip rectangle would mean "no clipping" to SDL.
    if (c.w <= 0 || c.h <= 0) c = {-10, -10, 1, 1};
    return c;
}

SDL_Rect SdlRenderer::Reach(const SDL_FRect& r, int margin) const {
    // Every pixel a renderer may fill: those the rectangle touches, and those the software
    // renderer fills when it cuts the corner and size to whole pixels (at least one);
    // shapes get a margin, their edges being rounded each renderer's own way.
    auto trunc = [](float v) { return static_cast<int>(v); };
    int x0 = std::min(static_cast<int>(std::floor(r.x)), trunc(r.x)) - margin;
    int y0 = std::min(static_cast<int>(std::floor(r.y)), trunc(r.y)) - margin;
    int x1 = std::max(static_cast<int>(std::ceil(r.x + r.w)), trunc(r.x) + std::max(trunc(r.w), 1)) + margin;
    int y1 = std::max(static_cast<int>(std::ceil(r.y + r.h)), trunc(r.y) + std::max(trunc(r.h), 1)) + margin;
    SDL_Rect whole{x0, y0, x1 - x0, y1 - y0};
    return clips.empty() ? whole : Intersection(whole, ClipNow());
}

SDL_Rect SdlRenderer::Covers(const SDL_FRect& r) const {
    // Only the pixels every renderer fills: those whose centres lie inside, and of those the
    // ones the software renderer keeps when it cuts the rectangle's corner and size to whole pixels.
    auto trunc = [](float v) { return static_cast<int>(v); };
    int x0 = static_cast<int>(std::ceil(r.x)), y0 = static_cast<int>(std::ceil(r.y));
    int x1 = std::min(static_cast<int>(std::floor(r.x + r.w)), trunc(r.x) + trunc(r.w));
    int y1 = std::min(static_cast<int>(std::floor(r.y + r.h)), trunc(r.y) + trunc(r.h));
    if (x1 <= x0 || y1 <= y0) return {};
    SDL_Rect inside{x0, y0, x1 - x0, y1 - y0};
    return clips.empty() ? inside : Intersection(inside, ClipNow());
}

void SdlRenderer::Queue(Command c) {
    if (c.clipped) c.clip = ClipNow();
    if (!shortcuts && (c.kind == Command::Copy || c.kind == Command::Shape)) {
        c.blend = SDL_BLENDMODE_BLEND;
        c.covers = {};
    }
    if (!deferring) {
        Run(c, nullptr);
        return;
    }
    commands.push_back(c);
}

void SdlRenderer::QueueShape(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Command c;
    c.kind = Command::Shape;
    c.texture = texture;
    c.blend = blend;   // a shape carries its tint in its corners; the texture's own must not apply twice
    c.firstVertex = static_cast<int>(vertexPool.size());
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int>(indexPool.size());
    c.indexCount = indexCount;
    vertexPool.insert(vertexPool.end(), vertices, vertices + vertexCount);
    indexPool.insert(indexPool.end(), indices, indices + indexCount);
    SDL_FPoint corners[64]{};
    int n = std::min(vertexCount, 64);
    for (int i = 0; i < n; ++i) corners[i] = vertices[i].position;
    c.reach = Reach(Around(corners, n), 1);
    Queue(c);
}

namespace {

// One row of a see-through fill: each pixel's channels kept by keep/255 and the fill's
// premultiplied colour added, two channels at a time in 16-bit lanes. Built for the wider
// vector units too, where the processor has them.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("avx2", "default")))
#endif
#endif
void BlendRow(Uint32* row, int width, Uint32 keep, Uint32 addRB, Uint32 addAG, Uint32 maskAG) {
    constexpr Uint32 lanes = 0x00ff00ffu, ones = 0x00010001u;
    for (int x = 0; x < width; ++x) {
        Uint32 v = row[x];
        Uint32 rb = (v & lanes) * keep, ag = ((v >> 8) & maskAG) * keep;
        rb = ((rb + ones + ((rb >> 8) & lanes)) >> 8) & lanes;
        ag = ((ag + ones + ((ag >> 8) & lanes)) >> 8) & maskAG;
        row[x] = (rb + addRB) | (ag + addAG) << 8;
    }
}

}  // namespace

// SDL's software renderer blends a see-through fill pixel by pixel, three divisions to each;
// here the same sums come from a table of the 256 answers, written straight into the window's
// pixels, bit for bit what SDL would write. False when this is not the software renderer
// drawing into its window, or the fill is not one it knows: SDL draws it then.
bool SdlRenderer::BlendFill(const Command& c, const SDL_Rect* clip) {
    if (!software || c.kind != Command::Fill || c.blend != SDL_BLENDMODE_BLEND) return false;
    constexpr float far = 1e7f;
    const SDL_FRect& d = c.dst;
    if (!(std::fabs(d.x) < far && std::fabs(d.y) < far && std::fabs(d.w) < far && std::fabs(d.h) < far)) return false;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window || SDL_GetRenderTarget(renderer)) return false;
    SDL_RenderFlush(renderer);   // what was asked before is drawn first
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int outW = 0, outH = 0;
    if (!surface || SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0 || surface->w != outW || surface->h != outH ||
        SDL_MUSTLOCK(surface))
        return false;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    // The rectangle as SDL cuts it to whole pixels, inside the clip and the screen.
    SDL_Rect area{static_cast<int>(d.x), static_cast<int>(d.y), std::max(static_cast<int>(d.w), 1),
                  std::max(static_cast<int>(d.h), 1)};
    SDL_Rect screen{0, 0, surface->w, surface->h}, limit = screen;
    const SDL_Rect* cut = clip ? clip : (c.clipped ? &c.clip : nullptr);
    if (cut && !SDL_IntersectRect(cut, &screen, &limit)) return true;
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&area, &limit, &shown)) return true;
    // Two channels at a time, each in a 16-bit lane: v * keep / 255 exactly, as
    // (x + 1 + (x >> 8)) >> 8 is for every x = v * keep up to 255 * 255.
    const Uint32 a = c.color.a, keep = 255 - a;
    const Uint32 r = c.color.r * a / 255, g = c.color.g * a / 255, b = c.color.b * a / 255;
    const bool alpha = format == SDL_PIXELFORMAT_ARGB8888;
    const Uint32 addRB = r << 16 | b, addAG = (alpha ? a << 16 : 0) | g, maskAG = alpha ? 0x00ff00ffu : 0x000000ffu;
    Uint8* const pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = shown.y; y < shown.y + shown.h; ++y)
        BlendRow(reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch) + shown.x, shown.w,
                 keep, addRB, addAG, maskAG);
    return true;
}

void SdlRenderer::Run(const Command& c, const SDL_Rect* clip) {
    if (BlendFill(c, clip)) return;
    if (clip) SDL_RenderSetClipRect(renderer, clip);
    else SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
    if (c.kind == Command::Clear || c.kind == Command::Fill) {
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        if (c.kind == Command::Fill) SDL_RenderFillRectF(renderer, &c.dst);
        else if (clip) SDL_RenderFillRect(renderer, clip);   // the clear ignores the clip; this is the same paint
        else SDL_RenderClear(renderer);
        return;
    }
    if (c.texture) {
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.kind == Command::Copy ? c.color.a : 255);
        SDL_SetTextureBlendMode(c.texture, c.blend);
    }
    if (c.kind == Command::Copy) {
        const SDL_Rect* source = c.wholeSource ? nullptr : &c.source;
        if (c.wholePixels) SDL_RenderCopy(renderer, c.texture, source, &c.at);
        else SDL_RenderCopyF(renderer, c.texture, source, &c.dst);
        return;
    }
    SDL_RenderGeometry(renderer, c.texture, vertexPool.data() + c.firstVertex, c.vertexCount,
                       indexPool.data() + c.firstIndex, c.indexCount);
}

void SdlRenderer::Flush() {
    deferring = false;
    // Back to front: each command against the opaque areas drawn after it.
    occluders.clear();
    pieces.clear();
    constexpr int mostPieces = 24;
    for (int i = shortcuts ? static_cast<int>(commands.size()) - 1 : -1; i >= 0; --i) {
        Command& c = commands[static_cast<std::size_t>(i)];
        scratch.assign(1, c.reach);
        bool exact = true;   // `scratch` is what shows of it
        if (Empty(c.reach)) scratch.clear();
        for (const SDL_Rect& o : occluders) {
            if (scratch.empty()) break;
            std::size_t before = pieces.size();
            for (const SDL_Rect& part : scratch) Subtract(part, o, pieces);
            scratch.assign(pieces.begin() + static_cast<std::ptrdiff_t>(before), pieces.end());
            pieces.resize(before);
            if (static_cast<int>(scratch.size()) > mostPieces) {
                exact = false;
                break;
            }
        }
        c.shown = !scratch.empty();
        if (!c.shown) {
            if (!Empty(c.reach)) ++counts.covered;
            continue;
        }
        if (c.kind == Command::Fill && exact && !(scratch.size() == 1 && scratch[0].x == c.reach.x &&
                                                  scratch[0].y == c.reach.y && scratch[0].w == c.reach.w &&
                                                  scratch[0].h == c.reach.h)) {
            ++counts.trimmed;
            c.firstPiece = static_cast<int>(pieces.size());
            c.pieceCount = static_cast<int>(scratch.size());
            pieces.insert(pieces.end(), scratch.begin(), scratch.end());
        }
        if (!Empty(c.covers)) occluders.push_back(c.covers);
    }
    for (const Command& c : commands) {
        if (!c.shown) continue;
        if (c.pieceCount < 0) {
            Run(c, nullptr);
            continue;
        }
        // A fill drawn only where it shows: the same paint, cut to the parts not hidden.
        for (int k = 0; k < c.pieceCount; ++k) Run(c, &pieces[static_cast<std::size_t>(c.firstPiece + k)]);
    }
    commands.clear();
    vertexPool.clear();
    indexPool.clear();
}

void SdlRenderer::Record(Drawn::Kind kind, const SDL_FRect& r, bool translucent, SDL_Texture* texture,
                         const SDL_FPoint* corners) {
    if (!recording) return;
    Drawn d;
    d.kind = kind;
    d.translucent = translucent;
    SDL_Rect whole{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), 0, 0};
    whole.w = static_cast<int>(std::lround(r.x + r.w)) - whole.x;
    whole.h = static_cast<int>(std::lround(r.y + r.h)) - whole.y;
    if (clips.empty() || !SDL_IntersectRect(&whole, &clips.back(), &d.area)) d.area = clips.empty() ? whole : SDL_Rect{};
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &d.width, &d.height);
    if (corners) std::copy(corners, corners + 4, d.corners);
    recording->push_back(d);
}

void SdlRenderer::Draw(Scene& scene, const CanvasView& canvasView) {
    view = &canvasView;
    if (view->scale() != lastScale) {
        // Every text and picture was made for the old size.
        ClearCaches();
        lastScale = view->scale();
    }
    if (scene.serial != lastScene) {
        // The pictures of the scene before (the loading screen's) are of no more use: given
        // back before this one's are made, so that the two are never held at once.
        spriteCache.Clear();
        lastScene = scene.serial;
    }
    counts = {};
    if (textAreas) textAreas->clear();
    clips.assign(1, view->CanvasArea());
    deferring = true;
    Paint(scene);
    Cleared();
    Flush();
    clips.clear();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderer::EndFrame() {
    // A label not drawn this frame may be gone: its fit is worked out afresh next time.
    for (auto it = fits.begin(); it != fits.end();) {
        if (!it->second.used) it = fits.erase(it);
        else (it++)->second.used = false;
    }
    textCache.EndFrame();
    spriteCache.EndFrame();
}

void SdlRenderer::ClearCaches() {
    fits.clear();
    textCache.Clear();
    spriteCache.Clear();
    fonts.Clear();
}

// ---- clipping ----

bool SdlRenderer::Unclipped(const SDL_Rect& at) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect output{0, 0, w, h}, clip = ClipNow(), inside{};
    // A pixel of room on every side.
    SDL_Rect grown{at.x - 1, at.y - 1, at.w + 2, at.h + 2};
    return SDL_IntersectRect(&grown, &clip, &inside) && SDL_RectEquals(&inside, &grown) &&
           SDL_IntersectRect(&grown, &output, &inside) && SDL_RectEquals(&inside, &grown);
}

bool SdlRenderer::Visible(const SDL_FRect& r) const {
    if (clips.empty()) return r.w > 0 && r.h > 0;
    const SDL_Rect& c = clips.back();
    return r.w > 0 && r.h > 0 && r.x < c.x + c.w && r.x + r.w > c.x && r.y < c.y + c.h && r.y + r.h > c.y;
}

bool SdlRenderer::BeginClip(GameObject& viewport) {
    SDL_FRect r = view->ToScreenRect(PlacedRect(viewport));
    // Held with the commands drawn inside it.
    SDL_Rect whole{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), 0, 0};
    whole.w = static_cast<int>(std::ceil(r.x + r.w)) - whole.x;
    whole.h = static_cast<int>(std::ceil(r.y + r.h)) - whole.y;
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&clips.back(), &whole, &inside)) inside = {clips.back().x, clips.back().y, 0, 0};
    clips.push_back(inside);
    return inside.w > 0 && inside.h > 0;
}

void SdlRenderer::EndClip() { clips.pop_back(); }

// ---- images ----

void SdlRenderer::DrawImage(GameObject& object, const Image& image) {
    if (!object.hasRect) return;
    SDL_FRect rect = view->ToScreenRect(PlacedRect(object));
    if (!Visible(rect)) {
        if (rect.w > 0 && rect.h > 0) ++counts.culled;
        return;
    }
    ImageLook look = ImageLook::Of(image, PlacedButton());
    const std::string& sprite = *look.sprite;
    Color tint = look.tint;
    bool grey = look.grey;
    if (tint.a <= 0) return;
    if (image.fillMethod != FillMethod::None && image.fillAmount <= 0) return;
    float angle = PlacedAngle(object);
    // The pivot a turned picture turns about (a picture that is not turned needs none).
    Vec2 pivotOnScreen{};
    if (angle != 0) {
        Vec3 at = PlacedPosition() * Canvas::pixelsPerUnit;
        pivotOnScreen = view->ToScreen(Vec2{at.x, at.y});
    }

    SDL_Texture* texture = nullptr;
    bool opaque = false;
    int solidInset = -1;
    const std::vector<SpriteCache::Texture::Band>* bands = nullptr;
    bool whole = image.fillMethod == FillMethod::None || image.fillAmount >= 1;
    if (!sprite.empty() && whole && angle == 0) {
        // A picture that holds still is drawn pixel for pixel, at whole pixels, rasterised at
        // exactly that size: nothing to stretch.
        int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
        int iw = static_cast<int>(std::lround(rect.x + rect.w)) - x0, ih = static_cast<int>(std::lround(rect.y + rect.h)) - y0;
        if (const SpriteCache::Texture* t = spriteCache.Exact(sprite, iw, ih, image.preserveAspect, grey)) {
            SDL_Rect at{x0 + (iw - t->width) / 2, y0 + (ih - t->height) / 2, t->width, t->height};
            ++counts.images;
            Cleared();
            Command c;
            c.kind = Command::Copy;
            c.texture = t->texture;
            c.color = ToSdl(tint);
            c.blend = Blending(t->opaque, c.color.a);
            c.wholePixels = true;
            c.at = at;
            c.reach = Intersection(at, ClipNow());
            if (c.blend == SDL_BLENDMODE_NONE) c.covers = c.reach;
            Queue(c);
            Record(Drawn::Copy, SDL_FRect{float(at.x), float(at.y), float(at.w), float(at.h)}, !t->opaque || tint.a < 1,
                   t->texture);
            return;
        }
    }
    if (!sprite.empty()) {
        int w = static_cast<int>(std::ceil(rect.w)), h = static_cast<int>(std::ceil(rect.h));
        const SpriteCache::Texture* t = spriteCache.Get(sprite, w, h, image.preserveAspect, grey);
        // A picture that is not there (yet) is left out rather than shown as a blank box;
        // the cache has said which one once.
        if (!t) return;
        texture = t->texture;
        opaque = t->opaque;
        if (image.preserveAspect && t->width > 0 && t->height > 0) {
            // Fitted inside the rectangle with the picture's own proportions, centred.
            float aspect = static_cast<float>(t->width) / t->height;
            float fw = std::min(rect.w, rect.h * aspect), fh = std::min(rect.h, rect.w / aspect);
            rect = {rect.x + (rect.w - fw) / 2, rect.y + (rect.h - fh) / 2, fw, fh};
        }
    } else if (image.cornerRadius > 0) {
        float radius = image.cornerRadius * view->scale() * std::fabs(PlacedScale(object).y);
        if (const SpriteCache::Texture* t = spriteCache.RoundedRect(static_cast<int>(std::lround(rect.w)),
                                                                    static_cast<int>(std::lround(rect.h)),
                                                                    static_cast<int>(std::lround(radius)))) {
            texture = t->texture;
            opaque = t->opaque;
            solidInset = t->solidInset;
            bands = &t->bands;
            // The software renderer cuts the rectangle to whole pixels by truncation and
            // stretches the picture into a scratch copy of that size, every frame; the same
            // stretch made once is copied as it is, to the same pixels, when nothing clips it.
            SDL_Rect at{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                        static_cast<int>(rect.h)};
            bool whole = image.fillMethod == FillMethod::None || image.fillAmount >= 1;
            if (shortcuts && software && whole && angle == 0 && (at.w != t->width || at.h != t->height) && Unclipped(at))
                if (const SpriteCache::Texture* s = spriteCache.RoundedRect(t->width, t->height,
                                                                             static_cast<int>(std::lround(radius)),
                                                                             at.w, at.h)) {
                    texture = s->texture;
                    opaque = s->opaque;
                    solidInset = s->solidInset;
                    bands = &s->bands;
                    ++counts.restretched;
                }
        }
    }
    ++counts.images;
    DrawFilled(texture, opaque, solidInset, rect, tint, image, angle, {pivotOnScreen.x, pivotOnScreen.y}, bands);
}

void SdlRenderer::DrawFilled(SDL_Texture* texture, bool opaqueTexture, int solidInset, const SDL_FRect& rect, Color tint,
                             const Image& image, float angle, SDL_FPoint pivot,
                             const std::vector<SpriteCache::Texture::Band>* bands) {
    float amount = image.fillMethod == FillMethod::None ? 1 : std::clamp(image.fillAmount, 0.0f, 1.0f);
    SDL_Color color = ToSdl(tint);
    if (image.fillMethod == FillMethod::Radial360 && amount < 1) {
        DrawRadial(texture, rect, tint, amount, image.fillFromEnd);
        return;
    }
    if (amount >= 1 && angle != 0) {
        Cleared();
        SDL_Vertex v[4];
        Quad(rect, pivot, angle, color, v);
        SDL_FPoint corners[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        QueueShape(texture, Blending(opaqueTexture, color.a), v, 4, indices, 6);
        Record(Drawn::Shape, Around(corners, 4), (texture && !opaqueTexture) || color.a < 255, texture, corners);
        return;
    }
    // Part of the rectangle, cut from its start (left, bottom) or from its end.
    SDL_FRect dst = rect, part{0, 0, 1, 1};
    if (image.fillMethod == FillMethod::Horizontal && amount < 1) {
        dst.w = rect.w * amount;
        part.w = amount;
        if (image.fillFromEnd) {
            dst.x = rect.x + rect.w - dst.w;
            part.x = 1 - amount;
        }
    } else if (image.fillMethod == FillMethod::Vertical && amount < 1) {
        dst.h = rect.h * amount;
        part.h = amount;
        if (!image.fillFromEnd) {
            dst.y = rect.y + rect.h - dst.h;
            part.y = 1 - amount;
        }
    }
    if (!texture) {
        bool opaque = color.a == 255;
        if (clearPending) {
            // The canvas' own fill over the whole screen leaves nothing of the clear to see.
            const SDL_Rect& clip = clips.back();
            int w = view->outputWidth(), h = view->outputHeight();
            bool whole = opaque && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= w && dst.y + dst.h >= h &&
                         clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= w && clip.y + clip.h >= h;
            if (whole) clearPending = false;
            else Cleared();
        }
        Command c;
        c.kind = Command::Fill;
        c.color = color;
        // Opaque paint needs no blending: it is simply written.
        c.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        c.dst = dst;
        c.reach = Reach(dst, 0);
        if (opaque) c.covers = Covers(dst);
        Queue(c);
        Record(Drawn::Fill, dst, !opaque);
        return;
    }
    Cleared();
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect src{static_cast<int>(std::lround(part.x * tw)), static_cast<int>(std::lround(part.y * th)),
                 static_cast<int>(std::lround(part.w * tw)), static_cast<int>(std::lround(part.h * th))};
    if (src.w <= 0 || src.h <= 0) return;
    Record(Drawn::Copy, dst, !opaqueTexture || color.a < 255, texture);
    // The software renderer cuts the rectangle's corner and size to whole pixels; when that
    // is the picture's own size nothing is stretched, and a white picture tinted puts the
    // tint itself wherever it is solid, blended by the tint's own alpha exactly as a plain
    // fill of that colour is: there it is a fill (written when opaque), and only the corners
    // need the picture.
    int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), k = solidInset;
    bool unstretched = src.x == 0 && src.y == 0 && src.w == tw && src.h == th && static_cast<int>(dst.w) == tw &&
                       static_cast<int>(dst.h) == th;
    auto fill = [&](int fx, int fy, int fw, int fh) {
        if (fw <= 0 || fh <= 0) return;
        Command f;
        f.kind = Command::Fill;
        f.color = color;
        f.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        f.dst = {float(fx), float(fy), float(fw), float(fh)};
        f.reach = Reach(f.dst, 0);
        if (color.a == 255) f.covers = Covers(f.dst);
        Queue(f);
    };
    // A piece of the picture copied to the same pixels it covers when copied whole.
    auto piece = [&](int sx, int sy, int sw, int sh) {
        if (sw <= 0 || sh <= 0) return;
        Command c;
        c.kind = Command::Copy;
        c.texture = texture;
        c.color = color;
        c.blend = SDL_BLENDMODE_BLEND;
        c.wholeSource = false;
        c.source = {sx, sy, sw, sh};
        c.wholePixels = true;
        c.at = {x + sx, y + sy, sw, sh};
        c.reach = Intersection(c.at, ClipNow());
        Queue(c);
    };
    // A round one, or one whose corners are most of it, in bands across: each band's solid
    // middle is a fill, its sides are copied.
    if (shortcuts && software && bands && !bands->empty() && unstretched) {
        ++counts.split;
        for (const SpriteCache::Texture::Band& b : *bands) {
            fill(x + b.left, y + b.top, b.right - b.left, b.height);
            piece(0, b.top, b.left, b.height);
            piece(b.right, b.top, tw - b.right, b.height);
        }
        return;
    }
    if (shortcuts && software && k >= 0 && unstretched) {
        ++counts.split;
        fill(x + k, y, tw - 2 * k, th);
        fill(x, y + k, k, th - 2 * k);
        fill(x + tw - k, y + k, k, th - 2 * k);
        if (k == 0) return;
        for (int corner = 0; corner < 4; ++corner) piece(corner % 2 ? tw - k : 0, corner / 2 ? th - k : 0, k, k);
        return;
    }
    Command c;
    c.kind = Command::Copy;
    c.texture = texture;
    c.color = color;
    c.blend = Blending(opaqueTexture, color.a);
    c.wholeSource = false;
    c.source = src;
    c.dst = dst;
    c.reach = Reach(dst, 0);
    if (c.blend == SDL_BLENDMODE_NONE) c.covers = Covers(dst);
    Queue(c);
}

void SdlRenderer::DrawRadial(SDL_Texture* texture, const SDL_FRect& rect, Color tint, float amount, bool counterClockwise) {
    // A fan from the centre, starting at the top, through every corner of the rectangle the
    // sweep passes; the rim between two such points is a straight edge of the rectangle.
    SDL_Color color = ToSdl(tint);
    auto point = [&](float turn) {
        float a = turn * 2 * pi;
        float dx = std::sin(a) * (counterClockwise ? -1 : 1), dy = -std::cos(a);
        float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        float u = 0.5f + dx * reach, v = 0.5f + dy * reach;
        return Vertex(rect.x + u * rect.w, rect.y + v * rect.h, color, u, v);
    };
    Cleared();
    std::vector<SDL_Vertex> vertices{Vertex(rect.x + rect.w / 2, rect.y + rect.h / 2, color, 0.5f, 0.5f), point(0)};
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < amount) vertices.push_back(point(corner));
    vertices.push_back(point(amount));
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    QueueShape(texture, SDL_BLENDMODE_BLEND, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
               static_cast<int>(indices.size()));
    SDL_FPoint corners[4] = {{rect.x, rect.y}, {rect.x + rect.w, rect.y}, {rect.x + rect.w, rect.y + rect.h}, {rect.x, rect.y + rect.h}};
    Record(Drawn::Shape, rect, true, texture, corners);
}

// ---- labels ----

void SdlRenderer::DrawLabel(GameObject& object, const Label& label) {
    if (!object.hasRect || label.text().empty() || label.color.a <= 0) return;
    SDL_FRect rect = view->ToScreenRect(PlacedRect(object));
    Vec3 scale = PlacedScale(object);
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    if (sx <= 0 || sy <= 0) return;
    // The text is rendered at the object's unscaled size and scaled when drawn, so a
    // label that grows or shrinks is not rendered again every frame.
    int pixelSize = static_cast<int>(std::lround(label.fontSize * view->scale()));
    if (pixelSize < 2) return;
    int wrapWidth = static_cast<int>(std::lround(rect.w / sx));
    if (Label::textScale != 1) {
        int scaled = static_cast<int>(std::lround(label.fontSize * Label::textScale * view->scale()));
        pixelSize = FittedSize(label, pixelSize, scaled, rect.w / sx, rect.h / sy, wrapWidth);
    }
    const TextCache::Entry* text = textCache.Get(label, pixelSize, wrapWidth);
    if (!text) return;
    // Half a pixel of slack on either side: the box's edges are not whole pixels.
    if (text->width - 2 * text->pad > rect.w / sx + 1 || text->height - 2 * text->pad > rect.h / sy + 1) ++counts.overflowing;
    float padX = text->pad * sx, padY = text->pad * sy;
    float w = text->width * sx, h = text->height * sy;
    int horizontal = static_cast<int>(label.alignment) % 3, vertical = static_cast<int>(label.alignment) / 3;
    SDL_FRect dst{rect.x - padX + (rect.w - (w - 2 * padX)) * horizontal / 2,
                  rect.y - padY + (rect.h - (h - 2 * padY)) * vertical / 2, w, h};
    if (sx == 1 && sy == 1) {
        // Whole pixels keep unscaled letters sharp.
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    if (!Visible(dst)) {
        ++counts.culled;
        return;
    }
    ++counts.labels;
    if (textAreas) {
        // Only the part inside the clip shows: a scrolled list's rows end at its edge.
        SDL_FRect area{dst.x + padX, dst.y + padY, w - 2 * padX, h - 2 * padY};
        SDL_Rect c = ClipNow();
        float left = std::max(area.x, static_cast<float>(c.x)), top = std::max(area.y, static_cast<float>(c.y));
        float right = std::min(area.x + area.w, static_cast<float>(c.x + c.w));
        float bottom = std::min(area.y + area.h, static_cast<float>(c.y + c.h));
        if (right > left && bottom > top) textAreas->push_back({&object, SDL_FRect{left, top, right - left, bottom - top}});
    }
    Cleared();
    Command c;
    c.kind = Command::Copy;
    c.texture = text->texture;
    c.color = {255, 255, 255, Channel(label.color.a)};
    c.blend = Blending(text->opaque, c.color.a);
    c.dst = dst;
    c.reach = Reach(dst, 0);
    if (c.blend == SDL_BLENDMODE_NONE) c.covers = Covers(dst);
    Queue(c);
    Record(Drawn::Copy, dst, !text->opaque || label.color.a < 1, text->texture);
}

int SdlRenderer::FittedSize(const Label& label, int authored, int scaled, float boxW, float boxH, int wrapWidth) {
    Fit& fit = fits[&label];
    fit.used = true;
    if (fit.revision == label.revision() && fit.textScale == Label::textScale && fit.boxW == boxW && fit.boxH == boxH &&
        fit.scaled == scaled)
        return fit.size;
    fit = Fit{label.revision(), Label::textScale, boxW, boxH, scaled, scaled, true};
    // A few tries from the player's size down: wrapped text flows anew at each size.
    int size = scaled;
    for (int attempt = 0; attempt < 6 && size > authored; ++attempt) {
        const TextCache::Entry* text = textCache.Get(label, size, wrapWidth);
        if (!text) break;
        float w = static_cast<float>(text->width - 2 * text->pad), h = static_cast<float>(text->height - 2 * text->pad);
        if (w <= boxW + 1 && h <= boxH + 1) break;
        float shrink = std::min(w > 0 ? boxW / w : 1.0f, h > 0 ? boxH / h : 1.0f);
        int next = static_cast<int>(std::floor(size * std::min(shrink, 0.95f)));
        size = std::max(authored, next);
    }
    fit.size = size;
    return size;
}

// ---- the keyboard focus ----

void SdlRenderer::DrawFocus(const CanvasRect& area, const CanvasView& canvasView) {
    view = &canvasView;
    SDL_FRect r = view->ToScreenRect(area);
    float width = std::max(2.0f, 6 * view->scale());
    // A bright ring with a dark edge, seen on light and dark pictures alike.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto ring = [&](float grow, float thickness, SDL_Color c) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_FRect sides[4] = {{r.x - grow, r.y - grow, r.w + 2 * grow, thickness},
                              {r.x - grow, r.y + r.h + grow - thickness, r.w + 2 * grow, thickness},
                              {r.x - grow, r.y - grow, thickness, r.h + 2 * grow},
                              {r.x + r.w + grow - thickness, r.y - grow, thickness, r.h + 2 * grow}};
        SDL_RenderFillRectsF(renderer, sides, 4);
    };
    ring(width * 1.5f, width * 1.5f, SDL_Color{40, 20, 0, 200});
    ring(width, width, SDL_Color{255, 215, 0, 255});
}

// ---- skeletons ----

void SdlRenderer::DrawSkeleton(const SkeletonAnimation& skeleton) {
    parts.clear();
    skeleton.AppendDraws(parts, PlacedPosition());
    DrawSprites(parts);
}

void SdlRenderer::DrawSprites(const std::vector<SpriteDraw>& draws) {
    if (!view) return;
    for (const SpriteDraw& d : draws) {
        if (d.tint.a <= 0) continue;
        // The unit square's corners on the screen; v runs up on the canvas, down in the picture.
        auto corner = [&](float u, float v) {
            Vec2 p = view->ToScreen(Vec2{d.m[0] * u + d.m[2] * v + d.m[4], d.m[1] * u + d.m[3] * v + d.m[5]});
            return SDL_FPoint{p.x, p.y};
        };
        SDL_FPoint p[4] = {corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0)};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        }
        if (!Visible({minX, minY, std::max(maxX - minX, 1.0f), std::max(maxY - minY, 1.0f)})) {
            ++counts.culled;
            continue;
        }
        int w = static_cast<int>(std::ceil(std::max(d.pixelSize.x, 1.0f) * view->scale()));
        int h = static_cast<int>(std::ceil(std::max(d.pixelSize.y, 1.0f) * view->scale()));
        const SpriteCache::Texture* t = spriteCache.Get(d.sprite, w, h);
        SDL_Color color = ToSdl(d.tint);
        SDL_Vertex v[4] = {Vertex(p[0].x, p[0].y, color, 0, 0), Vertex(p[1].x, p[1].y, color, 1, 0),
                           Vertex(p[2].x, p[2].y, color, 1, 1), Vertex(p[3].x, p[3].y, color, 0, 1)};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_Texture* texture = t ? t->texture : nullptr;
        Cleared();
        QueueShape(texture, Blending(t && t->opaque, color.a), v, 4, indices, 6);
        Record(Drawn::Shape, Around(p, 4), (t && !t->opaque) || color.a < 255, texture, p);
        ++counts.parts;
    }
}

// ---- the simulated phone ----

void SdlRenderer::DrawDeviceFrame(const CanvasView& canvasView) {
    view = &canvasView;
    Cleared();
    float s = view->scale();
    SDL_Rect area = view->CanvasArea();
    SDL_RenderSetClipRect(renderer, &area);
    Color dark{0.05f, 0.05f, 0.06f, 1};
    // The notch hangs from the top edge; its upper corners lie above the canvas.
    Vec2 canvas = view->canvasSize();
    CanvasRect notch{canvas.x / 2 - 200, canvas.y - 75, 400, 75 + 40};
    SDL_FRect r = view->ToScreenRect(notch);
    if (auto* t = spriteCache.RoundedRect(static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h)),
                                          static_cast<int>(std::lround(40 * s)))) {
        Tint(t->texture, dark);
        SDL_RenderCopyF(renderer, t->texture, nullptr, &r);
    }
    // The home bar over the bottom strip.
    SDL_FRect bar = view->ToScreenRect(CanvasRect{canvas.x / 2 - 150, 22, 300, 12});
    if (auto* t = spriteCache.RoundedRect(static_cast<int>(std::lround(bar.w)), static_cast<int>(std::lround(bar.h)),
                                          static_cast<int>(std::lround(6 * s)))) {
        Tint(t->texture, {0.1f, 0.1f, 0.1f, 0.6f});
        SDL_RenderCopyF(renderer, t->texture, nullptr, &bar);
    }
    // Rounded screen corners: the canvas seen through a rounded window.
    int radius = static_cast<int>(std::lround(70 * s));
    if (auto* t = spriteCache.CornerMask(radius)) {
        Tint(t->texture, {0, 0, 0, 1});
        const SDL_RendererFlip flips[4] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
                                           static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)};
        for (int i = 0; i < 4; ++i) {
            SDL_Rect corner{i % 2 ? area.x + area.w - radius : area.x, i / 2 ? area.y + area.h - radius : area.y, radius,
                            radius};
            SDL_RenderCopyEx(renderer, t->texture, nullptr, &corner, 0, nullptr, flips[i]);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}
