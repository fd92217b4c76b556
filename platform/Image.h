#pragma once
// A picture on the interface: a sprite (an SVG under data/sprites, by name), tinted by
// `color`, optionally filled only in part (`fillAmount` 0..1 in the `fillMethod` direction).
#include <string>

#include "platform/Component.h"
#include "platform/Vec3.h"

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    std::string sprite;                 // empty: a plain rectangle of `color`
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;           // fill from the right or from the top instead
    bool preserveAspect = false;
    float cornerRadius = 0;             // rounded corners of a plain rectangle, canvas units

    // Whether the picture takes presses (blocking what lies under it). Its object counts the
    // pictures that do, for the press test, so it changes only through the setter.
    bool raycastTarget() const { return blocks; }
    void SetRaycastTarget(bool value);

    void SetFillAmount(float value);
    void Bind(FieldBinder& binder) override;

private:
    bool blocks = true;
};
