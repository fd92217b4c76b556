#pragma once
// The one walk of a scene for drawing, shared by every backend that draws: each shown object
// in drawing order (an object, then its children in their order), each enabled picture, text
// and skeleton handed to the backend, and a scroll view's content clipped to its own
// rectangle. A backend derives from it and says how each of these is drawn.
//
// The walk carries each object's place on the canvas down to its children, so a backend
// asks for the place of the object being drawn (PlacedRect, PlacedPosition, PlacedScale,
// PlacedAngle) without working it out again from the root: the same figures, to the bit,
// as the object's own WorldRect(), position(), lossyScale() and CanvasAngle().
#include "platform/GameObject.h"
#include "platform/Vec3.h"

class Button;
class Component;
class Image;
class Label;
class Scene;
class SkeletonAnimation;

class ScenePainter {
public:
    virtual ~ScenePainter() = default;

protected:
    // Walks the whole scene, its roots in order.
    void Paint(Scene& scene);

    virtual void DrawImage(GameObject& object, const Image& image) = 0;
    virtual void DrawLabel(GameObject& object, const Label& label) = 0;
    virtual void DrawSkeleton(const SkeletonAnimation& skeleton) = 0;
    // From here to the matching EndClip what is drawn is clipped to `viewport`'s rectangle
    // (a scroll view). False when nothing inside can be seen: its children are passed over,
    // and EndClip still follows.
    virtual bool BeginClip(GameObject& viewport) = 0;
    virtual void EndClip() = 0;

    // ---- the object being drawn (or clipped to), only while the walk is at it ----
    // object.WorldRect().
    CanvasRect PlacedRect(const GameObject& object) const { return object.WorldRectUnder(parentPlace); }
    // object.position().
    Vec3 PlacedPosition() const { return place->position; }
    // object.lossyScale().
    Vec3 PlacedScale(const GameObject& object) const;
    // CanvasAngle(object).
    float PlacedAngle(const GameObject& object) const;
    // The object's first button (object.GetComponent<Button>()), or null.
    const Button* PlacedButton() const { return button; }

private:
    void Visit(GameObject& object);
    // What the walk makes of a component, worked out once (a component never changes its kind).
    static int KindOf(const Component& c);

    const GameObject::Placement* parentPlace = nullptr;   // null for a root
    const GameObject::Placement* place = nullptr;
    const Button* button = nullptr;
    bool turned = false;   // the object or one above it is turned on the canvas
};
