#pragma once
// Where the portrait canvas sits in the browser's drawing buffer: scaled to fit with its
// aspect kept, centred, in device pixels (so it is sharp on high-density screens).
#include "platform/Canvas.h"
#include "platform/GameObject.h"

struct WebView {
    float pixels = 0.5f;   // device pixels per canvas unit
    float left = 0, top = 0;
    int width = 1, height = 1;

    void Fit(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
        float sx = width / Canvas::width, sy = height / Canvas::height;
        pixels = sx < sy ? sx : sy;
        left = (width - Canvas::width * pixels) / 2;
        top = (height - Canvas::height * pixels) / 2;
    }
    Vec2 ToScreen(Vec2 p) const { return {left + p.x * pixels, top + (Canvas::height - p.y) * pixels}; }
    Vec2 ToCanvas(Vec2 p) const { return {(p.x - left) / pixels, Canvas::height - (p.y - top) / pixels}; }
    // Upper-left corner and size on screen of a canvas rectangle.
    CanvasRect ToScreenRect(const CanvasRect& r) const {
        Vec2 upperLeft = ToScreen({r.x, r.y + r.height});
        return {upperLeft.x, upperLeft.y, r.width * pixels, r.height * pixels};
    }
};
