#include "platform/ScenePainter.h"

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/SkeletonAnimation.h"

void ScenePainter::Paint(Scene& scene) {
    for (auto& root : scene.Roots()) Visit(*root);
}

void ScenePainter::Visit(GameObject& object) {
    if (!object.activeSelf() || object.destroyed()) return;
    for (auto& component : object.Components()) {
        if (!component->enabled) continue;
        if (auto* image = dynamic_cast<const Image*>(component.get())) DrawImage(object, *image);
        else if (auto* label = dynamic_cast<const Label*>(component.get())) DrawLabel(object, *label);
        else if (auto* skeleton = dynamic_cast<const SkeletonAnimation*>(component.get())) DrawSkeleton(*skeleton);
    }
    // A scroll view shows its content only inside its own rectangle.
    bool viewport = object.hasRect && object.GetComponent<ScrollView>() != nullptr;
    if (!viewport) {
        for (auto& child : object.Children()) Visit(*child);
        return;
    }
    if (BeginClip(object))
        for (auto& child : object.Children()) Visit(*child);
    EndClip();
}
