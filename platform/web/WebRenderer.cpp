/*
 * Turns the images, labels and skeleton parts of a scene into calls to the page's drawing script.
 * Draw stores the view and starts the shared walk, Paint, which reaches the drawing and clip
 * methods here; they convert canvas units with y upward into device pixels with y downward.
 * Pictures go by number, which SpriteId hands out and announces to the page at first use.
 */
#include "platform/web/WebRenderer.h"

#include <emscripten.h>

#include <algorithm>

#include <cmath>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageLook.h"
#include "platform/Label.h"
#include "platform/RichText.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"

// The page's drawing calls (platform/web/site/game.js).
EM_JS(void, web_sprite, (int id, const char* name), { ChefWeb.sprite(id, UTF8ToString(name)); });
EM_JS(void, web_clip, (float x, float y, float w, float h), { ChefWeb.clip(x, y, w, h); });
EM_JS(void, web_unclip, (), { ChefWeb.unclip(); });
EM_JS(void, web_image,
      (int sprite, float x, float y, float w, float h, float angle, float px, float py, float r, float g, float b, float a,
       int fill, float amount, int fromEnd, int grey, int aspect, float radius),
      { ChefWeb.image(sprite, x, y, w, h, angle, px, py, r, g, b, a, fill, amount, fromEnd, grey, aspect, radius); });
EM_JS(void, web_run, (const char* text, int tinted, float r, float g, float b, float a),
      { ChefWeb.run(UTF8ToString(text), tinted, r, g, b, a); });
EM_JS(void, web_text,
      (float x, float y, float w, float h, float size, int bold, float r, float g, float b, float a, float or_, float og,
       float ob, float oa, float outlineShare, int alignment, int wrap, float sx, float sy, float largest),
      { ChefWeb.text(x, y, w, h, size, bold, r, g, b, a, or_, og, ob, oa, outlineShare, alignment, wrap, sx, sy, largest); });
EM_JS(void, web_part, (int sprite, float a, float b, float c, float d, float e, float f, float r, float g, float bl, float al),
      { ChefWeb.part(sprite, a, b, c, d, e, f, r, g, bl, al); });

EM_JS(void, web_focus, (float x, float y, float w, float h, float width), { ChefWeb.focus(x, y, w, h, width); });

void WebRenderer::DrawFocus(const CanvasRect& area, const WebView& canvasView) {
    CanvasRect r = canvasView.ToScreenRect(area);
    // Six canvas units wide but at least 2 pixels: a scale of 0.5 gives 3, while 0.25 would give
    // 1.5, so 2 is used.
    web_focus(r.x, r.y, r.width, r.height, std::max(2.0f, 6 * canvasView.pixels));
}

int WebRenderer::SpriteId(const std::string& name) {
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    // Numbers start at 1, since DrawImage sends 0 for an image with no sprite. Entries are not
    // removed, so the size plus one is a number not yet used.
    int id = static_cast<int>(sprites.size()) + 1;
    sprites.emplace(name, id);
    web_sprite(id, name.c_str());
    return id;
}

void WebRenderer::Draw(Scene& scene, const WebView& canvasView) {
    // Set before Paint, as the overridden methods read it. It points at the caller's view, which
    // must stay alive for the whole walk.
    view = &canvasView;
    Paint(scene);
}

// The page clips to the rectangle and draws what is inside; it finds for itself what is hidden.
bool WebRenderer::BeginClip(GameObject& viewport) {
    CanvasRect r = view->ToScreenRect(viewport.WorldRect());
    web_clip(r.x, r.y, r.width, r.height);
    return true;
}

void WebRenderer::EndClip() { web_unclip(); }

void WebRenderer::DrawImage(GameObject& object, const Image& image) {
    if (!object.hasRect) return;
    CanvasRect rect = view->ToScreenRect(object.WorldRect());
    if (rect.width <= 0 || rect.height <= 0) return;
    ImageLook look = ImageLook::Of(object, image);
    const std::string& sprite = *look.sprite;
    Color tint = look.tint;
    bool grey = look.grey;
    if (tint.a <= 0) return;
    if (image.fillMethod != FillMethod::None && image.fillAmount <= 0) return;
    Vec3 at = object.position() * Canvas::pixelsPerUnit;
    // The position is in world units, hence the step through pixelsPerUnit to canvas units before
    // the view applies.
    Vec2 pivot = view->ToScreen(Vec2{at.x, at.y});
    float radius = image.cornerRadius * view->pixels * std::fabs(object.lossyScale().y);
    web_image(sprite.empty() ? 0 : SpriteId(sprite), rect.x, rect.y, rect.width, rect.height, CanvasAngle(object), pivot.x,
              pivot.y, tint.r, tint.g, tint.b, tint.a, static_cast<int>(image.fillMethod), image.fillAmount,
              image.fillFromEnd, grey, image.preserveAspect, radius);
}

void WebRenderer::DrawLabel(GameObject& object, const Label& label) {
    if (!object.hasRect || label.text().empty() || label.color.a <= 0) return;
    CanvasRect rect = view->ToScreenRect(object.WorldRect());
    Vec3 scale = object.lossyScale();
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    if (sx <= 0 || sy <= 0) return;
    // Whole-pixel sizes, as the desktop renders its fonts at.
    float size = std::round(label.fontSize * view->pixels);
    if (size < 2) return;
    // web_text carries no words of its own, so the runs go first. The early returns stand above
    // this loop, so no runs are sent without the web_text that belongs to them.
    for (const RichText::Run& run : RichText::Parse(label.text()))
        web_run(run.text.c_str(), run.tinted, run.color.r, run.color.g, run.color.b, run.color.a);
    const Color& c = label.color;
    const Color& o = label.outlineColor;
    // The player's text size: the page draws the text as large as that, or as large as still
    // fits its box, never below the size the scene gives it.
    float largest = std::round(label.fontSize * Label::textScale * view->pixels);
    // The outline grows with the size the text is drawn at: its width per pixel of size.
    float outlineShare = label.outlineWidth > 0 && label.fontSize > 0 ? label.outlineWidth / label.fontSize : 0;
    // With font size 40, a text scale of 1.5 and 0.5 pixels per unit, size is 20 and largest 30;
    // an outline 4 wide gives a share of 0.1, so 2 pixels at size 20. The object's scale goes
    // apart as sx and sy, not within size.
    web_text(rect.x, rect.y, rect.width, rect.height, size, label.bold, c.r, c.g, c.b, c.a, o.r, o.g, o.b, o.a,
             outlineShare, static_cast<int>(label.alignment), label.wrap, sx, sy, largest);
}

void WebRenderer::DrawSkeleton(const SkeletonAnimation& skeleton) {
    parts.clear();
    skeleton.AppendDraws(parts);
    float p = view->pixels, H = view->size.y;
    for (const SpriteDraw& d : parts) {
        if (d.tint.a <= 0) continue;
        // The picture's unit square (v down) onto the screen (y down): see SpriteDraw for m.
        const float* m = d.m;
        // Flipping both v and y changes the signs and moves the origin. With p 0.5, H 2000, no
        // bars and m = {100, 0, 0, 80, 300, 500}, the scale is 50 by 40 and the origin (150, 710),
        // which is canvas point (300, 580), the picture's upper-left corner.
        web_part(SpriteId(d.sprite), p * m[0], -p * m[1], -p * m[2], p * m[3], view->left + p * (m[2] + m[4]),
                 view->top + p * (H - m[3] - m[5]), d.tint.r, d.tint.g, d.tint.b, d.tint.a);
    }
}
