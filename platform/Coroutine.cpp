#include "platform/Coroutine.h"

coro::suspend_always Coroutine::promise_type::await_transform(Coroutine&& nested) {
    inner = nested.Release();
    wait = inner ? Wait::Inner : Wait::Frame;
    return {};
}
