/*
 * Stacks the active children that have a rect along y and restacks them when told that they
 * changed. Hold and Release count nested bulk edits, and changedWhileHeld carries the missed
 * change to the last Release. A pass sizes the object first, then places the children, then tells
 * the parent's components, so an enclosing stack can follow the new height.
 */
#include "platform/VerticalStack.h"

#include <utility>

#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

void VerticalStack::Bind(FieldBinder& b) {
    b("spacing", spacing);
    b("paddingTop", paddingTop);
    b("paddingBottom", paddingBottom);
    b("fitHeight", fitHeight);
    b("fromBottom", fromBottom);
}

void VerticalStack::Hold() { ++holds; }

void VerticalStack::Release() {
    if (holds == 0 || --holds > 0) return;
    if (std::exchange(changedWhileHeld, false)) Arrange();
}

void VerticalStack::OnTransformChildrenChanged() {
    if (holds > 0) {
        changedWhileHeld = true;
        return;
    }
    // A hidden list is placed when it is shown (OnEnable).
    if (gameObject().activeInHierarchy()) Arrange();
}

float VerticalStack::ContentHeight() const {
    float height = paddingTop + paddingBottom;
    bool first = true;
    for (auto& child : gameObject().Children()) {
        if (!child->activeSelf() || child->destroyed() || !child->hasRect) continue;
        // Spacing goes only between counted children: heights 40 and 60, spacing 10 and paddings
        // of 5 give 120.
        if (!first) height += spacing;
        height += child->RectSize().y;
        first = false;
    }
    return height;
}

void VerticalStack::Arrange() {
    // A call made while a pass is running returns here instead of recursing.
    if (arranging) return;
    arranging = true;
    GameObject& self = gameObject();
    if (fitHeight && self.hasRect) {
        Vec2 size = self.RectSize();
        self.SetRectSize({size.x, ContentHeight()});
    }
    float y = fromBottom ? paddingBottom : paddingTop;
    for (auto& child : self.Children()) {
        if (!child->activeSelf() || child->destroyed() || !child->hasRect) continue;
        float height = child->RectSize().y;
        child->rect.sizeDelta.y = height;
        if (fromBottom) {
            child->rect.anchorMin.y = child->rect.anchorMax.y = 0;
            // Adding the pivot's share puts the lower edge at y: pivot 0.5, height 40 and y 10
            // give 30.
            child->rect.anchoredPosition.y = y + child->rect.pivot.y * height;
        } else {
            child->rect.anchorMin.y = child->rect.anchorMax.y = 1;
            child->rect.pivot.y = 1;
            child->rect.anchoredPosition.y = -y;
        }
        y += height + spacing;
    }
    // Cleared before the parent is told, so a pass it asks for in return is not swallowed.
    arranging = false;
    if (GameObject* parent = self.parent())
        for (auto& c : parent->Components()) c->OnTransformChildrenChanged();
}
