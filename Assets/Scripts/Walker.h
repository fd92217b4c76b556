#pragma once
// The straight walks and half turns of a worker (a chef, a waiter): set out toward a point,
// then one frame's way at a time until the worker stands on it.
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Vec3.h"

class Walker {
public:
    Vec3 here{};   // where the worker stands (local position); only its walks move it

    // Starts a walk to `target`; its direction is worked out once, not every frame.
    void HeadFor(Vec3 target);
    // Moves `object` one frame's way at `speed`, landing exactly on the target when within
    // reach. True once it stands there (squared distance below 1e-10).
    // Every walking worker takes this step every frame: it stays in the header.
    bool Step(GameObject& object, float speed) {
        float sqr = (walkTarget - here).SqrMagnitude();
        if (sqr < 1e-10f) return true;
        float reach = speed * Time::deltaTime;
        here = sqr <= reach * reach ? walkTarget : here + heading * reach;
        object.SetLocalPosition(here);
        return false;
    }
    // Half a turn of `figure` about the vertical axis, kept within one turn so that a worker
    // who has turned for days still faces exactly left or right.
    static void TurnAround(GameObject* figure);

private:
    Vec3 walkTarget{};
    Vec3 heading{};   // unit direction of the current walk
};
