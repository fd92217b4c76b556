#pragma once
// One flying coin of a payout: it curves through its path nodes and, on reaching the last,
// credits its part of the payout and goes back to the object pool.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Vec3.h"

class CoinItem : public Component {
public:
    CoinItem() { wantsUpdate = true; }

    double cash = 0;               // the part of the payout this coin credits on arrival
    int nodeIndex = 0;             // the node it flies to
    bool movement = false;         // flying
    std::vector<Vec3> path;        // world positions
    float movementSpeed = 6;       // share of the remaining way covered per second
    std::function<void()> onLanded;  // told once this coin has credited its part

    void Init(std::vector<Vec3> nodes, double part);

    // Spherical interpolation of two positions seen from the world origin: the direction turns
    // by `t` of the angle between them while the length moves linearly by `t`.
    static Vec3 Slerp(Vec3 from, Vec3 to, float t);

    void Update() override;
    // A coin taken off mid-flight forgets its part, so a reused coin never credits twice.
    void OnDisable() override;
    void Bind(FieldBinder& binder) override;
};
