#pragma once
// The straight walks and half turns of a worker (a chef, a waiter): set out toward a point,
// then one frame's way at a time until the worker stands on it.
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Vec3.h"

class Walker {
public:
    Vec3 here{};   // where the worker stands (local position); only its walks move it

    // Starts a walk to `target`; its direction is worked out once, not every frame.
    void HeadFor(Vec3 target);
    // Waits (co_await) until `object` stands on the target, walking at `speed`: one frame's
    // way now and then once a frame, landing exactly on the target when within reach (squared
    // distance below 1e-10). The scheduler keeps the walk while it lasts; `here` is where it
    // ended once it is over.
    StraightWalk Walk(GameObject& object, float speed) {
        return {&object, &here, here, walkTarget, heading, speed};
    }
    // Half a turn of `figure` about the vertical axis, kept within one turn so that a worker
    // who has turned for days still faces exactly left or right.
    static void TurnAround(GameObject* figure);

private:
    Vec3 walkTarget{};
    Vec3 heading{};   // unit direction of the current walk
};
