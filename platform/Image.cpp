/*
 * Keeps an image's fill amount in range and its object's count of press-taking components in step,
 * with Bind sending bound values through the same setters.
 */
#include "platform/Image.h"

#include <algorithm>

#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetRaycastTarget(bool value) {
    if (value == blocks) return;
    // The answer is taken before and after the change, so the object's count moves only when it
    // flips.
    bool counted = GameObject::MayTakePresses(*this);
    blocks = value;
    if (GameObject* object = attachedTo(); object && counted != GameObject::MayTakePresses(*this))
        object->AddHitParts(value ? 1 : -1);
}

void Image::Bind(FieldBinder& b) {
    b("sprite", sprite);
    b("color", color);
    int method = static_cast<int>(fillMethod);
    b("fillMethod", method);
    fillMethod = static_cast<FillMethod>(std::clamp(method, 0, 3));
    b("fillAmount", fillAmount);
    SetFillAmount(fillAmount);
    b("fillFromEnd", fillFromEnd);
    b("preserveAspect", preserveAspect);
    bool target = blocks;
    b("raycastTarget", target);
    SetRaycastTarget(target);
    b("cornerRadius", cornerRadius);
}
