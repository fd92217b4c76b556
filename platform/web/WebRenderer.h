#pragma once
// Draws the scene on the page's canvas (2D context). The scene is walked here, in the same
// order and with the same rules as on the desktop (disabled and pressed controls, fills,
// scrolled content clipped to its view); the page's script does the drawing, from bitmaps it
// makes once per size and look (pictures, skeleton parts, texts).
#include <map>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/SpriteDraw.h"
#include "platform/web/WebView.h"

class GameObject;
class Image;
class Label;
class Scene;
class SkeletonAnimation;

class WebRenderer {
public:
    void Draw(Scene& scene, const WebView& view);
    // The keyboard's ring around the control it is on (`area` in canvas units), as on the desktop.
    void DrawFocus(const CanvasRect& area, const WebView& view);

private:
    void Visit(GameObject& object);
    void DrawImage(GameObject& object, const Image& image);
    void DrawLabel(GameObject& object, const Label& label);
    void DrawSkeleton(const SkeletonAnimation& skeleton);
    // The page knows each picture by a number, told once.
    int SpriteId(const std::string& name);

    const WebView* view = nullptr;
    std::map<std::string, int> sprites;
    std::vector<SpriteDraw> parts;
};
