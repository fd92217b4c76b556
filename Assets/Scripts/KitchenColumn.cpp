/*
 * Stacks the active children that have a rect from the column's bottom edge upwards and sizes the
 * column to hold them. Measuring and placing share one filter, so the height always matches the
 * children placed.
 */
#include "Assets/Scripts/KitchenColumn.h"

#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

namespace {

bool Stacked(const GameObject& child) { return child.activeSelf() && !child.destroyed() && child.hasRect; }

}  // namespace

void KitchenColumn::Bind(FieldBinder& b) {
    b("spacing", spacing);
    b("paddingTop", paddingTop);
    b("paddingBottom", paddingBottom);
}

float KitchenColumn::ContentHeight() const {
    // With paddings of 10 and 10, spacing 5 and children of 100 and 50, this gives 175: spacing
    // goes between children only.
    float height = paddingTop + paddingBottom;
    bool first = true;
    for (auto& child : gameObject().Children()) {
        if (!Stacked(*child)) continue;
        if (!first) height += spacing;
        height += child->RectSize().y;
        first = false;
    }
    return height;
}

void KitchenColumn::Arrange() {
    // Ignores a nested call, should resizing or moving children report a change back to this
    // column.
    if (arranging) return;
    arranging = true;
    GameObject& self = gameObject();
    if (self.hasRect) self.SetRectSize({self.RectSize().x, ContentHeight()});
    // From the bottom edge up; each child keeps its own pivot.
    float y = paddingBottom;
    for (auto& child : self.Children()) {
        if (!Stacked(*child)) continue;
        float height = child->RectSize().y;
        // Pinning both anchors to the bottom makes sizeDelta.y the plain height. With bottom
        // padding 10, a child of 100 with pivot 0.5 sits at 60, and with spacing 5 the next one
        // starts at 115.
        child->rect.anchorMin.y = child->rect.anchorMax.y = 0;
        child->rect.sizeDelta.y = height;
        child->rect.anchoredPosition.y = y + child->rect.pivot.y * height;
        y += height + spacing;
    }
    arranging = false;
    if (GameObject* parent = self.parent())
        for (auto& c : parent->Components()) c->OnTransformChildrenChanged();
}
