/*
 * Keeps a tree in which parents own their children and objects own their components, and works out
 * where each object lies. Changes to activity or parentage settle the links and flags first and
 * call the components afterwards, so a callback sees the finished tree. A rect's size and position
 * are not stored but worked out on request by climbing through the parents; PlaceUnder and
 * WorldRectUnder instead take one step from a parent's placement already known. The hitParts
 * counts travel up the same parent links whenever a component is attached or a subtree moves.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/PointerHandler.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/ScrollView.h"

namespace {

// Rotation and scale of a transform as a 3x3 matrix, plus its translation.
struct Affine {
    // Stored row by row: m[0] to m[2] make the new x. The default is the identity.
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 t{};

    Vec3 Apply(Vec3 p) const {
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z + t.x, m[3] * p.x + m[4] * p.y + m[5] * p.z + t.y,
                m[6] * p.x + m[7] * p.y + m[8] * p.z + t.z};
    }
    // The local transform acts on a point first and this one second, so a parent's transform goes
    // on the left.
    Affine Then(const Affine& local) const {  // this * local
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i * 3 + j] = m[i * 3] * local.m[j] + m[i * 3 + 1] * local.m[3 + j] + m[i * 3 + 2] * local.m[6 + j];
        // The local origin is a point in this transform's space, so it is turned and scaled as
        // well as shifted.
        r.t = Apply(local.t);
        return r;
    }
    // Inverse of the linear part applied to p - t.
    Vec3 Invert(Vec3 p) const {
        Vec3 d = p - t;
        float a = m[0], b = m[1], c = m[2], e = m[3], f = m[4], g = m[5], h = m[6], i = m[7], k = m[8];
        float det = a * (f * k - g * i) - b * (e * k - g * h) + c * (e * i - f * h);
        // A scale of 0 on any axis flattens the matrix and leaves no inverse; only the shift is
        // undone then, which avoids dividing by zero.
        if (det == 0) return d;
        float inv[9] = {(f * k - g * i) / det, (c * i - b * k) / det, (b * g - c * f) / det,
                        (g * h - e * k) / det, (a * k - c * h) / det, (c * e - a * g) / det,
                        (e * i - f * h) / det, (b * h - a * i) / det, (a * f - b * e) / det};
        return {inv[0] * d.x + inv[1] * d.y + inv[2] * d.z, inv[3] * d.x + inv[4] * d.y + inv[5] * d.z,
                inv[6] * d.x + inv[7] * d.y + inv[8] * d.z};
    }
};

// Euler angles in degrees, applied z, then x, then y; then the scale.
std::array<float, 9> TurnMatrix(Vec3 euler, Vec3 scale) {
    constexpr float toRadians = 3.14159265358979f / 180.0f;
    float cx = std::cos(euler.x * toRadians), sx = std::sin(euler.x * toRadians);
    float cy = std::cos(euler.y * toRadians), sy = std::sin(euler.y * toRadians);
    float cz = std::cos(euler.z * toRadians), sz = std::sin(euler.z * toRadians);
    // Exact quarter and half turns, so that turning around twice lands where it started.
    auto snap = [](float& v) {
        // The cosine of 90 degrees comes out near -0.00000004 in floats and becomes exactly 0
        // here.
        if (std::fabs(v) < 1e-6f) v = 0;
        if (std::fabs(v - 1) < 1e-6f) v = 1;
        if (std::fabs(v + 1) < 1e-6f) v = -1;
    };
    for (float* v : {&cx, &sx, &cy, &sy, &cz, &sz}) snap(*v);
    // R = Ry * Rx * Rz
    std::array<float, 9> rz{cz, -sz, 0, sz, cz, 0, 0, 0, 1};
    std::array<float, 9> rx{1, 0, 0, 0, cx, -sx, 0, sx, cx};
    std::array<float, 9> ry{cy, 0, sy, 0, 1, 0, -sy, 0, cy};
    auto mul = [](const std::array<float, 9>& p, const std::array<float, 9>& q) {
        std::array<float, 9> r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r[i * 3 + j] = p[i * 3] * q[j] + p[i * 3 + 1] * q[3 + j] + p[i * 3 + 2] * q[6 + j];
        return r;
    };
    std::array<float, 9> m = mul(ry, mul(rx, rz));
    for (int i = 0; i < 3; ++i) {
        // Scaling the columns stretches a point along the object's own axes before the turn is
        // applied.
        m[i * 3] *= scale.x;
        m[i * 3 + 1] *= scale.y;
        m[i * 3 + 2] *= scale.z;
    }
    return m;
}

// The web toolchain's library has no std::bit_cast; a copy into an integer is the same.
std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A path step against a child's name. Siblings often share their length and their start
// ("Floor1" ... "Floor30"), so the last letters are compared first.
bool NameIs(const std::string& name, std::string_view part) {
    if (name.size() != part.size()) return false;
    // Must come before back() and size() - 1, neither of which is valid for an empty text.
    if (part.empty()) return true;
    if (name.back() != part.back()) return false;
    return std::memcmp(name.data(), part.data(), part.size() - 1) == 0;
}

bool SameBits(Vec3 a, Vec3 b) {
    // Compared as bits, a NaN equals itself and -0 differs from 0, unlike with ==.
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}

bool UnitScale(Vec3 s) { return SameBits(s, Vec3{1, 1, 1}); }

}  // namespace

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
    // The scheduler is told first, while the plan it is to forget still exists.
    if (walkPlan) Scheduler::Forget(*walkPlan);
    // Components go before the children, so a component's destructor runs while the child objects
    // are still there.
    components.clear();
    children.clear();
}

// ---- activity ----

void GameObject::RefreshHierarchy() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An object's flag is settled before its children are pushed, so each child reads its
        // parent's new value.
        o->inHierarchy = o->active && (!o->parentObject || o->parentObject->inHierarchy);
        for (auto& child : o->children) stack.push_back(child.get());
    }
}

void GameObject::SetActive(bool value) {
    if (active == value || isDestroyed) return;
    bool wasActive = activeInHierarchy();
    active = value;
    RefreshHierarchy();
    // Switching an object on below an inactive parent changes only its own flag. Its components
    // hear of it when the parent comes on and NotifyEnabled reaches down to it.
    if (wasActive != activeInHierarchy()) NotifyEnabled(!wasActive);
    if (parentObject)
        for (auto& c : parentObject->components) c->OnTransformChildrenChanged();
}

void GameObject::NotifyEnabled(bool enabled) {
    // Outside a running scene nothing is woken or enabled, but components that have already awoken
    // are still told when they are disabled.
    bool live = ownerScene && ownerScene->running();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (enabled) {
            if (!live) continue;
            // Awake runs once in a component's life, just before its first OnEnable; the flag is
            // set first so that a nested call cannot repeat it.
            if (!c->awoken) {
                c->awoken = true;
                c->Awake();
            }
            c->OnEnable();
            if (!c->started) ownerScene->OnAttached(c);
        } else if (c->awoken) {
            c->OnDisable();
        }
    }
    // A child whose own flag is off is skipped with its whole subtree: it was inactive before the
    // change and stays so.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->active) children[i]->NotifyEnabled(enabled);
}

signed char GameObject::HitKindOf(const Component& c) {
    // A negative kind means not worked out yet. A component's type cannot change, so the dynamic
    // casts are done once and their answer is kept as bits, several of which may be set.
    if (c.hitKind < 0) {
        signed char kind = 0;
        // A button and a scrolled view handle the pointer themselves.
        if (dynamic_cast<const PointerHandler*>(&c)) kind |= TakesPresses;
        if (dynamic_cast<const Button*>(&c)) kind |= Control;
        if (dynamic_cast<const ScrollView*>(&c)) kind |= Scrolls;
        if (dynamic_cast<const Image*>(&c)) kind |= Picture;
        c.hitKind = kind;
    }
    return c.hitKind;
}

bool GameObject::MayTakePresses(const Component& c) {
    signed char kind = HitKindOf(c);
    if (kind & (TakesPresses | Control | Scrolls)) return true;
    // The static cast is valid because the Picture bit is set only where the dynamic cast to Image
    // succeeded. The target flag is read on each call and is not part of the kept kind.
    return (kind & Picture) && static_cast<const Image&>(c).raycastTarget();
}

void GameObject::AddHitParts(int count) {
    // Each object counts the parts in itself and everything below it, so one button attached two
    // levels down adds 1 to its object, the parent and the grandparent. A negative count takes a
    // subtree's share away.
    for (GameObject* o = this; o; o = o->parentObject) o->hitParts += count;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set before Awake and OnEnable, which may already ask for their object.
    raw->owner = this;
    components.push_back(std::move(component));
    if (MayTakePresses(*raw)) AddHitParts(1);
    // If the scene is not running or the object is inactive, the component stays asleep until
    // NotifyEnabled wakes it.
    if (ownerScene && ownerScene->running() && activeInHierarchy()) {
        raw->awoken = true;
        raw->Awake();
        raw->OnEnable();
        ownerScene->OnAttached(raw);
    }
    return raw;
}

// ---- hierarchy ----

GameObject* GameObject::GetChild(int index) const {
    // An index out of range gives nullptr, which Find relies on for its "#n" steps.
    if (index < 0 || index >= childCount()) return nullptr;
    return children[index].get();
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parentObject) return;
    // Climbing from the new parent must not meet this object; otherwise the subtree would own
    // itself and hang loose from the scene.
    for (GameObject* p = newParent; p; p = p->parentObject)
        if (p == this) return;  // never under itself
    bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    // Moves the owning pointer out of the list, so erasing the emptied entry does not destroy the
    // object. If it is not in the list, self stays empty.
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    GameObject* oldParent = parentObject;
    if (oldParent) take(oldParent->children);
    else if (ownerScene) take(ownerScene->roots);
    if (!self) return;  // only objects of a scene can move
    // This object's own count covers its whole subtree and does not change; only the old and new
    // chains of ancestors are corrected. An ancestor common to both loses the count and gets it
    // back.
    if (oldParent) oldParent->AddHitParts(-hitParts);
    parentObject = newParent;
    // Without a new parent the object becomes a root of the scene it is already in.
    Scene* scene = newParent ? newParent->ownerScene : ownerScene;
    if (newParent) {
        newParent->children.push_back(std::move(self));
        newParent->AddHitParts(hitParts);
    } else {
        scene->roots.push_back(std::move(self));
    }
    // Every object of the subtree now belongs to the new parent's scene.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->ownerScene = scene;
        for (auto& child : o->children) stack.push_back(child.get());
    }
    // The flags depend on the new parent link, so they are refreshed after it is set. Moving
    // between two active parents then causes no disabling and enabling.
    RefreshHierarchy();
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) NotifyEnabled(nowActive);
    if (oldParent)
        for (auto& c : oldParent->components) c->OnTransformChildrenChanged();
    if (newParent)
        for (auto& c : newParent->components) c->OnTransformChildrenChanged();
}

int GameObject::GetSiblingIndex() const {
    // The siblings are the parent's children, or the scene's roots for an object without a parent;
    // an object with neither reports 0.
    const auto* list = parentObject ? &parentObject->children : ownerScene ? &ownerScene->roots : nullptr;
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parentObject ? &parentObject->children : ownerScene ? &ownerScene->roots : nullptr;
    if (!list) return;
    int current = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (index == current) return;
    auto self = std::move((*list)[current]);
    list->erase(list->begin() + current);
    // The index is the final place, counted after the removal: moving A to 2 in A B C D leaves B C
    // D and then gives B C A D.
    list->insert(list->begin() + index, std::move(self));
    if (parentObject)
        for (auto& c : parentObject->components) c->OnTransformChildrenChanged();
}

// Moves several children in one pass and notifies the components once. The index counts among the
// children that stay: with A B C D E, moving D and B to 1 leaves A C E and gives A D B C E.
void GameObject::PlaceChildren(const std::vector<GameObject*>& moved, int index) {
    if (moved.empty()) return;
    std::unordered_set<const GameObject*> wanted(moved.begin(), moved.end());
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> taken;
    std::vector<std::unique_ptr<GameObject>> rest;
    rest.reserve(children.size());
    for (auto& child : children) {
        if (wanted.count(child.get()))
            taken.emplace(child.get(), std::move(child));
        else
            rest.push_back(std::move(child));
    }
    index = std::clamp(index, 0, static_cast<int>(rest.size()));
    children.clear();
    children.reserve(rest.size() + taken.size());
    for (int i = 0; i < index; ++i) children.push_back(std::move(rest[i]));
    // They go in by the order of `moved`. An object that is not a child here is not found, and a
    // repeated one has an empty pointer the second time, so both are passed over.
    for (GameObject* object : moved)
        if (auto found = taken.find(object); found != taken.end() && found->second)
            children.push_back(std::move(found->second));
    for (std::size_t i = index; i < rest.size(); ++i) children.push_back(std::move(rest[i]));
    for (auto& c : components) c->OnTransformChildrenChanged();
}

// Walks the path a step at a time: "../Elevator/#0" goes to the parent, to its first child named
// Elevator that is not destroyed, then to that one's first child. An empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
    // Read in place: a path is looked up far more often than anything is renamed or moved.
    const GameObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Empty steps, from a leading, doubled or trailing slash, are skipped.
        if (!part.empty()) {
            const GameObject* next = nullptr;
            // Above a root there is no parent, so the path fails with nullptr.
            if (part == "..") next = at->parentObject;
            else if (part[0] == '#') next = at->GetChild(std::atoi(std::string(part.substr(1)).c_str()));
            else if (part != ".")
                for (auto& child : at->children)
                    if (NameIs(child->name, part) && !child->isDestroyed) {
                        next = child.get();
                        break;
                    }
            if (part != "." && !next) return nullptr;
            if (next) at = next;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    // Names are joined from the root down, without a leading slash.
    return parentObject ? parentObject->Path() + "/" + name : name;
}

// ---- transform ----

Vec2 GameObject::AnchorReference() const {
    return AnchorReferenceIn(parentObject && parentObject->hasRect ? parentObject->RectSize() : Vec2{});
}

Vec2 GameObject::AnchorReferenceIn(Vec2 parentRectSize) const {
    Vec2 parentSize{}, parentMin{};
    if (parentObject && parentObject->hasRect) {
        parentSize = parentRectSize;
        // Positions are measured from the parent's pivot, so its lower corner lies at minus pivot
        // times size.
        parentMin = {-parentObject->rect.pivot.x * parentSize.x, -parentObject->rect.pivot.y * parentSize.y};
    }
    // With spread anchors the reference lies between them in the proportion of this object's
    // pivot. For a parent 200 by 100 with its pivot at the middle, both anchors at (1, 1) give
    // (100, 50).
    Vec2 anchor{rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x,
                rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y};
    return {parentMin.x + anchor.x * parentSize.x, parentMin.y + anchor.y * parentSize.y};
}

// While there is a walk plan the scheduler supplies the position, and freePosition is not read.
Vec3 GameObject::FreePosition() const { return walkPlan ? Scheduler::Where(*walkPlan) : freePosition; }

// Needs a walk plan; the pointer is followed without a check.
void GameObject::PutDuringWalk() { Scheduler::PutDuring(*walkPlan); }

Vec3 GameObject::localPosition() const {
    if (!hasRect) return FreePosition();
    return LocalPositionIn(parentObject && parentObject->hasRect ? parentObject->RectSize() : Vec2{});
}

Vec3 GameObject::LocalPositionIn(Vec2 parentRectSize) const {
    if (!hasRect) return FreePosition();
    Vec2 p = AnchorReferenceIn(parentRectSize) + rect.anchoredPosition;
    // A rect is laid out in canvas units and placed in world units; its depth does not come from
    // the layout but from the free position.
    return {p.x / Canvas::pixelsPerUnit, p.y / Canvas::pixelsPerUnit, FreePosition().z};
}

void GameObject::PlaceRect(Vec3 position) {
    Vec2 reference = AnchorReference();
    // The reverse of LocalPositionIn for x and y: the anchors stay as they are and the offset
    // takes up the difference.
    rect.anchoredPosition = {position.x * Canvas::pixelsPerUnit - reference.x,
                             position.y * Canvas::pixelsPerUnit - reference.y};
}

const std::array<float, 9>& GameObject::TurnAndScale() const {
    // The angles and the scale can be written directly as fields, so the kept matrix is checked
    // against them on every call. Comparing bits also lets a NaN match itself instead of forcing a
    // new matrix each time.
    if (!turn.valid || !SameBits(turn.euler, localEulerAngles) || !SameBits(turn.scale, localScale)) {
        turn.matrix = TurnMatrix(localEulerAngles, localScale);
        turn.euler = localEulerAngles;
        turn.scale = localScale;
        turn.valid = true;
    }
    return turn.matrix;
}

namespace {

Affine World(const GameObject& object) {
    Affine local{object.TurnAndScale(), object.localPosition()};
    // Climbs to the root and combines the transforms on the way back, parent before child.
    return object.parent() ? World(*object.parent()).Then(local) : local;
}

}  // namespace

Vec3 GameObject::position() const {
    // The object's own turn and scale do not move its pivot, so only the parents' transforms are
    // applied.
    return parentObject ? World(*parentObject).Apply(localPosition()) : localPosition();
}

void GameObject::SetPosition(Vec3 world) {
    // The world point is first brought into the parent's space, because that is where local
    // positions are measured.
    SetLocalPosition(parentObject ? World(*parentObject).Invert(world) : world);
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale;
    // Multiplies axis by axis and leaves turns out of account.
    for (const GameObject* p = parentObject; p; p = p->parentObject) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

Vec2 GameObject::RectSize() const {
    if (!hasRect) return {};
    // Climbs while the parents have rects; below a parent without one the size is just sizeDelta.
    return RectSizeIn(parentObject && parentObject->hasRect ? parentObject->RectSize() : Vec2{});
}

Vec2 GameObject::RectSizeIn(Vec2 parentSize) const {
    if (!hasRect) return {};
    // Anchors from 0 to 1 in a parent 300 wide with a sizeDelta of -20 give a width of 280.
    return {(rect.anchorMax.x - rect.anchorMin.x) * parentSize.x + rect.sizeDelta.x,
            (rect.anchorMax.y - rect.anchorMin.y) * parentSize.y + rect.sizeDelta.y};
}

void GameObject::SetRectSize(Vec2 size) {
    Vec2 current = RectSize();
    // The anchors' share stays, so only the difference is added: going from 280 to 200 turns a
    // sizeDelta of -20 into -100.
    rect.sizeDelta = rect.sizeDelta + (size - current);
}

// The argument must be the placement of this object's parent, or null for a root. The result
// serves in turn as the argument for the children, which spares them the climb to the root.
GameObject::Placement GameObject::PlaceUnder(const Placement* parentPlace) const {
    // As World(): the parent's world transform, then this object's own.
    Vec2 parentSize = parentPlace ? parentPlace->size : Vec2{};
    Affine local{TurnAndScale(), LocalPositionIn(parentSize)};
    Affine world = parentPlace ? Affine{parentPlace->turn, parentPlace->position}.Then(local) : local;
    // The last value stays true only while every scale from the root down to here is exactly 1.
    return {world.m, world.t, RectSizeIn(parentSize), UnitScale(localScale) && (!parentPlace || parentPlace->unitScale)};
}

CanvasRect GameObject::WorldRectUnder(const Placement* parentPlace) const {
    Vec2 parentSize = parentPlace ? parentPlace->size : Vec2{};
    Vec3 local = LocalPositionIn(parentSize);
    Vec3 p = (parentPlace ? Affine{parentPlace->turn, parentPlace->position}.Apply(local) : local) * Canvas::pixelsPerUnit;
    // Times exactly 1 all the way up leaves the scale as it is; otherwise it is multiplied up
    // the chain in lossyScale()'s order.
    Vec3 s = !parentPlace || parentPlace->unitScale ? localScale : lossyScale();
    Vec2 size = RectSizeIn(parentSize);
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    // A negative scale mirrors the rect about its pivot, which then lies at the opposite fraction:
    // 100 wide, pivot 0.25 and scale -1 put the left edge 75 before the pivot instead of 25.
    float pivotX = s.x < 0 ? 1 - rect.pivot.x : rect.pivot.x;
    float pivotY = s.y < 0 ? 1 - rect.pivot.y : rect.pivot.y;
    return {p.x - pivotX * w, p.y - pivotY * h, w, h};
}

// Does WorldRectUnder's work without a known parent placement, climbing the chain anew for
// position, scale and size. Turns move the pivot point, but the box stays upright and is not
// widened for them.
CanvasRect GameObject::WorldRect() const {
    Vec3 p = position() * Canvas::pixelsPerUnit;
    Vec3 s = lossyScale();
    Vec2 size = RectSize();
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    float pivotX = s.x < 0 ? 1 - rect.pivot.x : rect.pivot.x;
    float pivotY = s.y < 0 ? 1 - rect.pivot.y : rect.pivot.y;
    return {p.x - pivotX * w, p.y - pivotY * h, w, h};
}
