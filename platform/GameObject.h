#pragma once
// A scene object: name, active flag, ordered children, a transform and components.
//
// Positions are in world units. Interface objects also carry a layout rectangle (RectLayout)
// in canvas units; their local position is derived from it, and setting the position of
// such an object moves its rectangle. One world unit is Canvas::pixelsPerUnit canvas units.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Time.h"
#include "platform/Vec3.h"

class Scene;
struct WalkPlan;

// Anchors, pivot, offset and size of an interface object within its parent's rectangle,
// with the usual meaning: anchors in 0..1 of the parent, size added to the anchor span.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    template <class V> void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("position", anchoredPosition);
        v("size", sizeDelta);
    }
};

// A rectangle in canvas units, y up, origin at the canvas' lower left corner.
struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(CanvasRect, CanvasRect) = default;
};

class GameObject {
    // First, on one line of the cache: what every walking worker writes and reads each frame.
    Vec3 freePosition{};             // local position of an object without a rectangle

public:
    bool hasRect = false;            // an interface object, laid out by `rect` (below)

private:
    // A walk under way whose steps are worked out only when somebody looks (Scheduler): while
    // it is set, the walk, not `freePosition`, tells where the object stands.
    WalkPlan* walkPlan = nullptr;

public:

    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;

    // ---- activity ----
    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return inHierarchy; }
    void SetActive(bool value);
    bool destroyed() const { return isDestroyed; }

    // ---- hierarchy ----
    GameObject* parent() const { return parentObject; }
    int childCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int index) const;
    // Moves this object under `newParent` (nullptr: a root of its scene), at the end.
    void SetParent(GameObject* newParent);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves the listed children of this object, in the order listed, to start at `index` among
    // the others, in one pass over the children (many SetSiblingIndex calls cost a pass each).
    void PlaceChildren(const std::vector<GameObject*>& moved, int index);
    // Child by path of names separated by "/" ("Panel/Close"); nullptr when absent.
    GameObject* Find(std::string_view path) const;
    // "Root/Panel/Close", from the scene's root.
    std::string Path() const;
    Scene* scene() const { return ownerScene; }

    // ---- transform ----
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 position) {
        if (walkPlan) PutDuringWalk();
        freePosition = position;
        if (hasRect) PlaceRect(position);
    }
    Vec3 localEulerAngles{};   // degrees
    Vec3 localScale{1, 1, 1};
    Vec3 position() const;     // world position of the pivot
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    // The turn (localEulerAngles) and scale as a row-major 3 x 3 matrix.
    const std::array<float, 9>& TurnAndScale() const;

    // ---- layout (interface objects) ----
    RectLayout rect;
    // This object's rectangle on the canvas (a point at its position when it has no rectangle).
    CanvasRect WorldRect() const;
    // What a walk down the tree carries from an object to its children, so that each child's
    // place is worked out from its parent's instead of from the root up: the same figures, to
    // the bit, as position(), RectSize() and WorldRect().
    struct Placement {
        std::array<float, 9> turn{};   // world turn and scale
        Vec3 position{};               // world position of the pivot
        Vec2 size{};                   // RectSize()
        bool unitScale = true;         // this object and every parent scaled exactly 1
    };
    // This object's placement, from its parent's (nullptr for an object without a parent).
    Placement PlaceUnder(const Placement* parentPlace) const;
    // WorldRect(), from the parent's placement (nullptr for an object without a parent).
    CanvasRect WorldRectUnder(const Placement* parentPlace) const;
    Vec2 RectSize() const;                 // width and height in canvas units
    void SetRectSize(Vec2 size);           // changes sizeDelta so that the rectangle has `size`

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children)
            if (auto* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }

    // Adds a component that was made elsewhere (the scene loader, template copies).
    Component* Attach(std::unique_ptr<Component> component);

    // ---- pointer ----
    enum HitKind : signed char { TakesPresses = 1, Scrolls = 2, Picture = 4, Control = 8 };
    // What a component is to the hit test, worked out on its first look (a component never
    // changes its kind).
    static signed char HitKindOf(const Component& c);
    // Whether a component can take a press: a control, a scrolled view, a pointer handler,
    // or a picture that takes presses (whether it is enabled or not).
    static bool MayTakePresses(const Component& c);
    // Whether this object or any under it has a component that can take a press (destroyed
    // ones count until they are swept away): a press test skips the subtrees that have none.
    bool MayTakePointer() const { return hitParts > 0; }

private:
    friend class Scene;
    friend class Scheduler;
    friend class Image;   // a picture tells its object when it starts or stops taking presses
    // The local position of an object without a rectangle, worked out first when a walk of
    // the scheduler's moves it.
    Vec3 FreePosition() const;
    // Put somewhere by other means while a planned walk moves it: it stands there until the
    // walk's next step.
    void PutDuringWalk();
    void SetActiveRecursive(bool wasActive);
    void NotifyEnabled(bool enabled);
    Vec2 AnchorReference() const;   // the anchor point in the parent's local canvas space
    // The same, and the local position and size, given the parent's RectSize().
    Vec2 AnchorReferenceIn(Vec2 parentRectSize) const;
    Vec3 LocalPositionIn(Vec2 parentRectSize) const;
    Vec2 RectSizeIn(Vec2 parentRectSize) const;
    void PlaceRect(Vec3 position);  // moves the rectangle so that its pivot is at `position`

    // Recomputes the cached hierarchy activity of this object and everything under it.
    void RefreshHierarchy();
    // Adds `count` to the hit parts of this object and every parent.
    void AddHitParts(int count);

    bool active = true;
    bool inHierarchy = true;        // active, and every parent too (read every frame, so kept)
    bool isDestroyed = false;
    int hitParts = 0;               // components that may take a press here and under here
    GameObject* parentObject = nullptr;
    Scene* ownerScene = nullptr;
    // The turn and scale of this object as a matrix, worked out again only when its angles or
    // scale are not the ones it was worked out for (positions are read far more often than
    // objects turn).
    struct TurnCache {
        Vec3 euler{}, scale{};
        std::array<float, 9> matrix{};
        bool valid = false;
    };
    mutable TurnCache turn;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

bool StraightWalk::Step() {
    if (Move(position, target, heading, speed * Time::deltaTime)) return true;
    object->SetLocalPosition(position);
    return false;
}
