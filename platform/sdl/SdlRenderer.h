#pragma once
// Draws a scene's interface tree onto an SDL renderer, in the walk every backend shares
// (ScenePainter): images (sprites, tints, partial fills, rounded plain rectangles, the
// pressed and disabled looks of controls), labels, skeleton figures, and scrolled content
// clipped to its viewport. Only active objects are drawn.
#include <SDL.h>

#include <string>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ScenePainter.h"
#include "platform/SpriteDraw.h"
#include "platform/sdl/CanvasView.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

class Scene;
class GameObject;
class Image;
class Label;
class SkeletonAnimation;

class SdlRenderer : public ScenePainter {
public:
    // Sprites come from <dataFolder>/sprites. Throws std::runtime_error when the fonts are missing.
    SdlRenderer(SDL_Renderer* renderer, const std::string& dataFolder);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // ---- a frame ----
    // The next frame starts on black: cleared before the first thing is drawn, unless that
    // is an opaque fill over the whole screen.
    void BeginFrame();
    // Draws the scene through `view` (the caller presents).
    void Draw(Scene& scene, const CanvasView& view);
    // Placed pictures (skeleton parts), back to front.
    void DrawSprites(const std::vector<SpriteDraw>& draws);
    // A phone's notch over the top of the canvas, its rounded corners and the home bar.
    void DrawDeviceFrame(const CanvasView& view);
    // The keyboard focus: a ring around the focused control.
    void DrawFocus(const CanvasRect& rect, const CanvasView& view);
    // Hands back what was not drawn lately.
    void EndFrame();
    // Every texture is dropped (the renderer lost them, or the window's scale changed).
    void ClearCaches();

    TextCache& texts() { return textCache; }
    SpriteCache& sprites() { return spriteCache; }

    struct Counts {
        int images = 0, labels = 0, parts = 0, culled = 0;
        int covered = 0;       // left out: a later opaque picture or fill hides all of it
        int trimmed = 0;       // fills drawn only in the parts that show
        int split = 0;         // rounded boxes drawn as solid fills and four corners
        int restretched = 0;   // rounded boxes copied from a stretch made beforehand
        int overflowing = 0;   // labels drawn larger than their box
    };
    const Counts& lastFrame() const { return counts; }

    // What a frame asked of SDL, one entry per clear, fill, copy or shape, in drawing order:
    // what a bare SDL program would have to draw to show the same screen (the benchmarks'
    // yardstick). Kept only while `recording` points at a list.
    struct Drawn {
        enum Kind { Fill, Copy, Shape } kind = Fill;
        SDL_Rect area{};             // the part inside the clip, whole pixels
        bool translucent = false;    // needs blending: partly clear pixels or a see-through tint
        int width = 0, height = 0;   // copies and shapes: the texture's own size
        SDL_FPoint corners[4]{};     // shapes: the quad on the screen
    };
    std::vector<Drawn>* recording = nullptr;
    // Where each label's text was drawn on the screen (its lines' extent, not its box), kept
    // only while `textAreas` points at a list: the layout tests look for texts that run into
    // their neighbours.
    struct TextArea {
        const GameObject* object = nullptr;
        SDL_FRect area{};
    };
    std::vector<TextArea>* textAreas = nullptr;
    // Off: every picture is blended and everything is drawn whole, hidden or not; the same
    // pixels, slower (tests compare the two).
    bool shortcuts = true;

private:
    void DrawImage(GameObject& object, const Image& image) override;
    void DrawLabel(GameObject& object, const Label& label) override;
    // The pixel size of a label at the player's text size, made smaller (never below the
    // authored size) until its text fits the box; worked out again only when something changed.
    int FittedSize(const Label& label, int authored, int scaled, float boxW, float boxH, int wrapWidth);
    void DrawSkeleton(const SkeletonAnimation& skeleton) override;
    void DrawFilled(SDL_Texture* texture, bool opaqueTexture, int solidInset, const SDL_FRect& rect, Color tint, const Image& image, float angle, SDL_FPoint pivot,
                    const std::vector<SpriteCache::Texture::Band>* bands = nullptr);
    void DrawRadial(SDL_Texture* texture, const SDL_FRect& rect, Color tint, float amount, bool counterClockwise);
    bool Visible(const SDL_FRect& rect) const;
    // Whether `at` lies inside the clip and the screen with a pixel to spare.
    bool Unclipped(const SDL_Rect& at) const;
    // A scroll view's rectangle, cut to the clip around it.
    bool BeginClip(GameObject& viewport) override;
    void EndClip() override;
    // Clears the screen if the frame has not been cleared or covered yet.
    void Cleared();
    void Record(Drawn::Kind kind, const SDL_FRect& rect, bool translucent, SDL_Texture* texture = nullptr,
                const SDL_FPoint* corners = nullptr);

    // A frame's drawing is held until the whole frame is known: what a later opaque picture
    // or fill hides is then left out, and a fill is drawn only where it shows.
    struct Command {
        enum Kind { Clear, Fill, Copy, Shape } kind = Fill;
        bool clipped = true;
        SDL_Rect clip{};
        SDL_Color color{255, 255, 255, 255};   // fill colour, or the texture's colour and alpha
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Texture* texture = nullptr;
        bool wholeSource = true, wholePixels = false;
        SDL_Rect source{}, at{};
        SDL_FRect dst{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        SDL_Rect reach{};    // every pixel it may touch
        SDL_Rect covers{};   // pixels it surely leaves opaque (empty: none)
        bool shown = true;
        int firstPiece = 0, pieceCount = -1;   // a fill: the parts of `reach` that show (-1: all)
    };
    void Queue(Command c);
    void QueueShape(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount);
    void Run(const Command& c, const SDL_Rect* clip);
    bool BlendFill(const Command& c, const SDL_Rect* clip);
    void Flush();
    SDL_Rect Reach(const SDL_FRect& r, int margin) const;
    SDL_Rect Covers(const SDL_FRect& r) const;
    SDL_Rect ClipNow() const;
    bool deferring = false;
    bool software = false;   // SDL's software renderer, whose rounding to whole pixels is known
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertexPool;
    std::vector<int> indexPool;
    std::vector<SDL_Rect> pieces, occluders, scratch;

    SDL_Renderer* renderer;
    FontLibrary fonts;
    SpriteCache spriteCache;
    TextCache textCache;
    const CanvasView* view = nullptr;
    float lastScale = 0;
    unsigned long long lastScene = 0;   // the serial of the scene drawn last
    bool clearPending = false;
    std::vector<SDL_Rect> clips;
    std::vector<SpriteDraw> parts;
    Counts counts;
    struct Fit {
        std::uint64_t revision = 0;
        float textScale = 0, boxW = 0, boxH = 0;
        int scaled = 0, size = 0;
        bool used = false;
    };
    std::unordered_map<const Label*, Fit> fits;
};
