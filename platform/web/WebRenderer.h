#pragma once
// Draws the scene on the page's canvas (2D context). The scene is walked as on the desktop,
// by the walk both share (ScenePainter), with the same rules (disabled and pressed controls,
// fills, scrolled content clipped to its view); the page's script does the drawing, from
// bitmaps it makes once per size and look (pictures, skeleton parts, texts).
#include <map>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ScenePainter.h"
#include "platform/SpriteDraw.h"
#include "platform/web/WebView.h"

class GameObject;
class Image;
class Label;
class Scene;
class SkeletonAnimation;

class WebRenderer : public ScenePainter {
public:
    void Draw(Scene& scene, const WebView& view);
    // The keyboard's ring around the control it is on (`area` in canvas units), as on the desktop.
    void DrawFocus(const CanvasRect& area, const WebView& view);

private:
    void DrawImage(GameObject& object, const Image& image) override;
    void DrawLabel(GameObject& object, const Label& label) override;
    void DrawSkeleton(const SkeletonAnimation& skeleton) override;
    bool BeginClip(GameObject& viewport) override;
    void EndClip() override;
    // The page knows each picture by a number, told once.
    int SpriteId(const std::string& name);

    const WebView* view = nullptr;
    std::map<std::string, int> sprites;
    std::vector<SpriteDraw> parts;
};
