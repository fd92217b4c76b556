/*
 * Shrinks a panel evenly in x and y until its size plus its offset fits its parent's rect.
 */
#include "platform/FitInside.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

void FitInside::Bind(FieldBinder& b) { b("margin", margin); }

float FitInside::FittingScale() const {
    const GameObject& panel = gameObject();
    const GameObject* parent = panel.parent();
    if (!panel.hasRect || !parent || !parent->hasRect) return 1;
    Vec2 room = parent->RectSize();
    Vec2 size = panel.RectSize();
    Vec2 offset = panel.rect.anchoredPosition;
    // Centred panels: the offset takes room on both sides.
    float w = size.x + 2 * std::fabs(offset.x), h = size.y + 2 * std::fabs(offset.y);
    float s = 1;
    if (w > 0) s = std::min(s, (room.x - 2 * margin) / w);
    // In a room 600 high with margin 30, a panel 700 high moved by 10 takes 720, so s is 540 / 720
    // = 0.75.
    if (h > 0) s = std::min(s, (room.y - 2 * margin) / h);
    // A room narrower than its margins gives a negative quotient, which ends as 0.1.
    return std::clamp(s, 0.1f, 1.0f);
}

void FitInside::Fit() {
    float s = FittingScale();
    Vec3& scale = gameObject().localScale;
    if (scale.x != s || scale.y != s) scale = {s, s, scale.z};
}
