/*
 * Records on the promise what a coroutine awaiting another coroutine or a straight walk is waiting
 * for, so the scheduler can carry it on.
 */
#include "platform/Coroutine.h"

#include "platform/GameObject.h"

coro::suspend_always Coroutine::promise_type::await_transform(Coroutine&& nested) {
    inner = nested.Release();
    wait = inner ? Wait::Inner : Wait::Frame;
    return {};
}

Coroutine::promise_type::StepsAwaiter Coroutine::promise_type::await_transform(StraightWalk walking) {
    if (walking.Step()) {
        *walking.here = walking.position;
        return {true};
    }
    wait = Wait::Walk;
    walk = walking;
    return {false};
}
