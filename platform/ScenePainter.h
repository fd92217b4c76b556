#pragma once
// The one walk of a scene for drawing, shared by every backend that draws: each shown object
// in drawing order (an object, then its children in their order), each enabled picture, text
// and skeleton handed to the backend, and a scroll view's content clipped to its own
// rectangle. A backend derives from it and says how each of these is drawn.
class GameObject;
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

private:
    void Visit(GameObject& object);
};
