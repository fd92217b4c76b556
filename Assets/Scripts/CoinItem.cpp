/*
 * Flies a pooled object along a list of points and pays out its share of cash at the last one.
 * Init loads the path and amount, and Update moves the object until it lands. Init also clears
 * onLanded, so a callback has to be set after it.
 */
#include "Assets/Scripts/CoinItem.h"

#include <algorithm>
#include <cmath>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/ObjectPool.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
constexpr float arrival = 0.1f;   // closer than this to a node counts as there

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Some direction at right angles to `unit`.
Vec3 Perpendicular(Vec3 unit) {
    // Picks an axis not nearly parallel to the input, so the length divided by below stays well
    // above zero.
    Vec3 axis = std::fabs(unit.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 side = axis - unit * Dot(axis, unit);
    return side * (1.0f / side.Magnitude());
}
}  // namespace

void CoinItem::Bind(FieldBinder& b) { b("movementSpeed", movementSpeed); }

void CoinItem::Init(std::vector<Vec3> nodes, double part) {
    path = std::move(nodes);
    cash = part;
    onLanded = nullptr;
    nodeIndex = 0;
    movement = true;
}

// Turns the direction about the origin and blends the length separately: halfway from (2,0,0) to
// (0,4,0) has length 3 at 45 degrees.
Vec3 CoinItem::Slerp(Vec3 from, Vec3 to, float t) {
    float fromLength = from.Magnitude();
    float toLength = to.Magnitude();
    // At the origin there is no direction to turn: move straight.
    if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
    Vec3 a = from * (1.0f / fromLength);
    Vec3 b = to * (1.0f / toLength);
    float cosine = std::clamp(Dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosine) * t;
    Vec3 side = b - a * cosine;
    float sideLength = side.Magnitude();
    if (sideLength < 1e-6f) side = cosine > 0 ? Vec3{} : Perpendicular(a);
    else side = side * (1.0f / sideLength);
    Vec3 direction = a * std::cos(angle) + side * std::sin(angle);
    return direction * (fromLength + (toLength - fromLength) * t);
}

void CoinItem::Update() {
    if (!movement || nodeIndex < 0 || nodeIndex >= static_cast<int>(path.size())) return;
    Vec3 node = path[static_cast<std::size_t>(nodeIndex)];
    // Covers a share of the remaining way, capped at 1 so a long frame cannot overshoot the node.
    float t = std::min(Time::deltaTime * movementSpeed, 1.0f);
    Vec3 next = Slerp(gameObject().position(), node, t);
    gameObject().SetPosition(next);
    if (Vec3::Distance(next, node) >= arrival) return;
    ++nodeIndex;
    if (nodeIndex < static_cast<int>(path.size())) return;
    // Taken out before despawning, because OnDisable clears both the amount and the callback.
    double part = cash;
    movement = false;
    std::function<void()> landed = std::move(onLanded);
    GameManager::Instance()->SetCash(part);
    SoundManager::Instance()->Play("Cash");
    ObjectPool::Despawn(&gameObject());
    if (landed) landed();
}

void CoinItem::OnDisable() {
    cash = 0;
    onLanded = nullptr;
    nodeIndex = 0;
    movement = false;
}
