#include "platform/ScenePainter.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/ImageLook.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/SkeletonAnimation.h"

namespace {

enum Kind : signed char { Picture = 1, Text = 2, Figure = 4, Viewport = 8, Control = 16 };

}  // namespace

int ScenePainter::KindOf(const Component& c) {
    if (c.drawKind < 0) {
        signed char kind = 0;
        if (dynamic_cast<const Image*>(&c)) kind = Picture;
        else if (dynamic_cast<const Label*>(&c)) kind = Text;
        else if (dynamic_cast<const SkeletonAnimation*>(&c)) kind = Figure;
        if (dynamic_cast<const ScrollView*>(&c)) kind |= Viewport;
        if (dynamic_cast<const Button*>(&c)) kind |= Control;
        c.drawKind = kind;
    }
    return c.drawKind;
}

void ScenePainter::Paint(Scene& scene) {
    parentPlace = place = nullptr;
    button = nullptr;
    turned = false;
    for (auto& root : scene.Roots()) Visit(*root);
    parentPlace = place = nullptr;
    button = nullptr;
}

Vec3 ScenePainter::PlacedScale(const GameObject& object) const {
    // Exactly 1 all the way up multiplies out to exactly 1.
    return place->unitScale ? Vec3{1, 1, 1} : object.lossyScale();
}

float ScenePainter::PlacedAngle(const GameObject& object) const {
    // Nothing turned up the chain adds up to no turn.
    return turned ? CanvasAngle(object) : 0.0f;
}

void ScenePainter::Visit(GameObject& object) {
    if (!object.activeSelf() || object.destroyed()) return;
    const GameObject::Placement* const outerParent = parentPlace;
    const bool outerTurned = turned;
    const GameObject::Placement here = object.PlaceUnder(outerParent);
    place = &here;
    turned = outerTurned || object.localEulerAngles.z != 0;
    // The object's first button and whether it is a scroll view, before anything is drawn:
    // a picture's look depends on the button, wherever it stands among the components.
    const Button* firstButton = nullptr;
    bool viewport = false;
    for (auto& component : object.Components()) {
        int kind = KindOf(*component);
        if ((kind & Control) && !firstButton) firstButton = static_cast<const Button*>(component.get());
        if (kind & Viewport) viewport = true;
    }
    button = firstButton;
    for (auto& component : object.Components()) {
        if (!component->enabled) continue;
        int kind = KindOf(*component) & (Picture | Text | Figure);
        if (kind == Picture) DrawImage(object, static_cast<const Image&>(*component));
        else if (kind == Text) DrawLabel(object, static_cast<const Label&>(*component));
        else if (kind == Figure) DrawSkeleton(static_cast<const SkeletonAnimation&>(*component));
    }
    // A scroll view shows its content only inside its own rectangle.
    viewport = viewport && object.hasRect;
    bool inside = !viewport || BeginClip(object);
    if (inside) {
        parentPlace = &here;
        for (auto& child : object.Children()) Visit(*child);
        // Back at this object, as the walk was before its children.
        parentPlace = outerParent;
        place = &here;
        turned = outerTurned || object.localEulerAngles.z != 0;
        button = firstButton;
    }
    if (viewport) EndClip();
    parentPlace = outerParent;
    turned = outerTurned;
}
