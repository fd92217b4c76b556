#pragma once
// Where the portrait canvas sits in the browser's drawing buffer: a canvas of the page's own
// shape (Canvas::SizeFor) filling it, centred with bars only beyond the shapes a canvas takes,
// in device pixels (so it is sharp on high-density screens).
#include "platform/Canvas.h"
#include "platform/GameObject.h"

struct WebView {
    float pixels = 0.5f;   // device pixels per canvas unit
    float left = 0, top = 0;
    int width = 1, height = 1;
    Vec2 size{Canvas::width, Canvas::height};   // the canvas, canvas units (Canvas::SizeFor)

    void Fit(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
        size = Canvas::SizeFor(static_cast<float>(width), static_cast<float>(height));
        float sx = width / size.x, sy = height / size.y;
        pixels = sx < sy ? sx : sy;
        left = (width - size.x * pixels) / 2;
        top = (height - size.y * pixels) / 2;
    }
    Vec2 ToScreen(Vec2 p) const { return {left + p.x * pixels, top + (size.y - p.y) * pixels}; }
    Vec2 ToCanvas(Vec2 p) const { return {(p.x - left) / pixels, size.y - (p.y - top) / pixels}; }
    // Upper-left corner and size on screen of a canvas rectangle.
    CanvasRect ToScreenRect(const CanvasRect& r) const {
        Vec2 upperLeft = ToScreen({r.x, r.y + r.height});
        return {upperLeft.x, upperLeft.y, r.width * pixels, r.height * pixels};
    }
};
