#include "platform/Scheduler.h"

#include <algorithm>
#include <limits>

Scheduler::~Scheduler() {
    for (auto& task : tasks)
        if (!task.stopped) DestroyChain(task);
}

void Scheduler::DestroyChain(Task& task) {
    Coroutine::Handle h = task.leaf;
    while (h) {
        Coroutine::Handle outer = h.promise().outer;
        h.destroy();
        h = outer;
    }
    task.leaf = task.root = {};
    task.stopped = true;
}

CoroutineHandle Scheduler::Start(Component* owner, Coroutine routine) {
    Coroutine::Handle root = routine.Release();
    if (!root) return {};
    tasks.push_back(Task{nextId++, owner, root, root, 0, 0, false, false});
    Task& task = tasks.back();
    std::uint64_t id = task.id;
    // The first step runs at once, inside the call that starts the coroutine.
    if (!Drive(task, currentFrame, currentTime)) return {};
    return CoroutineHandle{id};
}

bool Scheduler::Drive(Task& task, long long frame, double now) {
    task.driving = true;
    ++resumeDepth;
    bool alive = true;
    while (true) {
        Coroutine::Handle leaf = task.leaf;
        leaf.resume();
        if (task.stopped) {  // stopped from inside its own step
            alive = false;
            break;
        }
        auto& promise = leaf.promise();
        if (promise.finished) {
            Coroutine::Handle outer = promise.outer;
            leaf.destroy();
            if (!outer) {
                task.leaf = task.root = {};
                task.stopped = true;
                alive = false;
                break;
            }
            // The outer coroutine goes on at once, in the same frame.
            outer.promise().inner = {};
            task.leaf = outer;
            continue;
        }
        if (promise.wait == Coroutine::promise_type::Wait::Inner) {
            Coroutine::Handle inner = promise.inner;
            inner.promise().outer = leaf;
            promise.wait = Coroutine::promise_type::Wait::None;
            task.leaf = inner;  // the inner coroutine's first step runs now
            continue;
        }
        task.notBeforeFrame = frame + 1;
        task.notBeforeTime = promise.wait == Coroutine::promise_type::Wait::Seconds
                                 ? now + promise.seconds
                                 : -std::numeric_limits<double>::infinity();
        break;
    }
    --resumeDepth;
    task.driving = false;
    if (task.stopped && task.leaf) DestroyChain(task);
    return alive;
}

void Scheduler::Resume(long long frame, double now) {
    currentFrame = frame;
    currentTime = now;
    // Tasks started during this pass wait at least until the next frame, so walking the
    // growing list by index is safe (a deque keeps references stable).
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Task& task = tasks[i];
        if (task.stopped || frame < task.notBeforeFrame || now < task.notBeforeTime) continue;
        Drive(task, frame, now);
    }
    if (resumeDepth == 0)
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const Task& t) { return t.stopped; }), tasks.end());
}

void Scheduler::Stop(CoroutineHandle& handle) {
    for (auto& task : tasks) {
        if (task.id != handle.id || task.stopped) continue;
        if (task.driving) task.stopped = true;
        else DestroyChain(task);
    }
    handle = {};
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& task : tasks) {
        if (task.owner != owner || task.stopped) continue;
        if (task.driving) task.stopped = true;
        else DestroyChain(task);
    }
}

bool Scheduler::IsRunning(CoroutineHandle handle) const {
    for (auto& task : tasks)
        if (task.id == handle.id) return !task.stopped;
    return false;
}

std::size_t Scheduler::Count() const {
    return std::count_if(tasks.begin(), tasks.end(), [](const Task& t) { return !t.stopped; });
}
