#pragma once
// How an image looks this frame, the same on every screen: its picture and tint after the
// control it belongs to (a disabled control shows its disabled picture, or goes grey; a
// control held down is darker), and its turn on the canvas.
#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"

struct ImageLook {
    const std::string* sprite;   // the image's own picture, or the disabled control's
    Color tint;
    bool grey = false;   // drawn without colour (a disabled control with no picture of its own)

    static ImageLook Of(const GameObject& object, const Image& image) { return Of(image, object.GetComponent<Button>()); }
    // The same, given the object's first button (null when it has none).
    static ImageLook Of(const Image& image, const Button* button) {
        ImageLook look{&image.sprite, image.color};
        if (!button || !button->enabled) return look;
        if (!button->interactable) {
            if (!button->disabledSprite.empty()) {
                look.sprite = &button->disabledSprite;
            } else {
                look.grey = true;
                float g = 0.299f * look.tint.r + 0.587f * look.tint.g + 0.114f * look.tint.b;
                look.tint = {g, g, g, look.tint.a};
            }
        } else if (button->pressed) {
            look.tint = {look.tint.r * 0.75f, look.tint.g * 0.75f, look.tint.b * 0.75f, look.tint.a};
        }
        return look;
    }
};

// Turn of the object on the canvas, degrees counter-clockwise.
inline float CanvasAngle(const GameObject& object) {
    float angle = 0;
    for (const GameObject* o = &object; o; o = o->parent()) angle += o->localEulerAngles.z;
    return std::fmod(angle, 360.0f);
}
