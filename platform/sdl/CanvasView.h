#pragma once
// Where the portrait canvas lands in the window: scaled to fit with its aspect kept and
// centred, the rest of the window left as bars. Converts between canvas units (y up, origin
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

    // ---- conversions ----
    Vec2 ToScreen(Vec2 canvasPoint) const;
    Vec2 ToCanvas(Vec2 screenPoint) const;
    SDL_FRect ToScreenRect(const CanvasRect& rect) const;
    // The canvas' own area in the output, whole pixels.
    SDL_Rect CanvasArea() const;

private:
    int outWidth = 0, outHeight = 0;
    float pixels = 1;
    float left = 0, top = 0;   // the canvas' upper left corner in the output
};
