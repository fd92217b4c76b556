#pragma once
// The straight walks and half turns of a worker (a chef, a waiter): set out toward a point,
// then one frame's way at a time until the worker stands on it.
#include "platform/Coroutine.h"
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
    // Waits (co_await) until `object` stands on the target, stepping at `speed` (read each
    // frame) once now and then once a frame: the same as
    // `while (!Step(object, speed)) co_await NextFrame{};`.
    EveryFrame Walk(GameObject& object, const float& speed) {
        walking = &object;
        pace = &speed;
        return {&Walker::StepOn, this};
    }
    // Half a turn of `figure` about the vertical axis, kept within one turn so that a worker
    // who has turned for days still faces exactly left or right.
    static void TurnAround(GameObject* figure);

private:
    static bool StepOn(void* walker) {
        auto* self = static_cast<Walker*>(walker);
        return self->Step(*self->walking, *self->pace);
    }

    GameObject* walking = nullptr;
    const float* pace = nullptr;
    Vec3 walkTarget{};
    Vec3 heading{};   // unit direction of the current walk
};
