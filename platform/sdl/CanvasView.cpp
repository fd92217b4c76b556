/*
 * Fit derives one scale and the offsets that centre the canvas; the conversions only read them, so
 * it must run again when the output changes size.
 */
#include "platform/sdl/CanvasView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

void CanvasView::Fit(int width, int height) {
    // Kept above zero, as ToCanvas divides by the scale made from it.
    outWidth = std::max(width, 1);
    outHeight = std::max(height, 1);
    size = Canvas::SizeFor(static_cast<float>(outWidth), static_cast<float>(outHeight));
    pixels = std::min(outWidth / size.x, outHeight / size.y);
    left = (outWidth - size.x * pixels) / 2;
    top = (outHeight - size.y * pixels) / 2;
}

Vec2 CanvasView::ToScreen(Vec2 p) const { return {left + p.x * pixels, top + (size.y - p.y) * pixels}; }

Vec2 CanvasView::ToCanvas(Vec2 p) const { return {(p.x - left) / pixels, size.y - (p.y - top) / pixels}; }

SDL_FRect CanvasView::ToScreenRect(const CanvasRect& r) const {
    Vec2 upperLeft = ToScreen({r.x, r.y + r.height});
    return {upperLeft.x, upperLeft.y, r.width * pixels, r.height * pixels};
}

SDL_Rect CanvasView::CanvasArea() const {
    int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
    // Edges are rounded, not the width: 100.3 pixels from 10.4 span 10 to 111, so 101, where a
    // rounded width gives 100.
    int w = static_cast<int>(std::lround(left + size.x * pixels)) - x;
    int h = static_cast<int>(std::lround(top + size.y * pixels)) - y;
    return {x, y, w, h};
}
