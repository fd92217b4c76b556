#pragma once
// Where the portrait canvas lands in the window: a canvas of the window's own shape
// (Canvas::SizeFor), scaled to fill it; only a window beyond the shapes a canvas takes
// (landscape, say) keeps bars beside the canvas. Converts between canvas units (y up, origin
// lower left) and output pixels (y down, origin upper left).
#include "platform/GameObject.h"

struct SDL_FRect;
struct SDL_Rect;

class CanvasView {
public:
    // Fits the canvas into an output of `width` x `height` pixels.
    void Fit(int width, int height);

    int outputWidth() const { return outWidth; }
    int outputHeight() const { return outHeight; }
    // Output pixels per canvas unit.
    float scale() const { return pixels; }
    // The canvas' size in canvas units.
    Vec2 canvasSize() const { return size; }

    // ---- conversions ----
    Vec2 ToScreen(Vec2 canvasPoint) const;
    Vec2 ToCanvas(Vec2 screenPoint) const;
    SDL_FRect ToScreenRect(const CanvasRect& rect) const;
    // The canvas' own area in the output, whole pixels.
    SDL_Rect CanvasArea() const;

private:
    int outWidth = 0, outHeight = 0;
    Vec2 size{1080, 1920};
    float pixels = 1;
    float left = 0, top = 0;   // the canvas' upper left corner in the output
};
