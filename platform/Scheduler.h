#pragma once
// Runs the timed steps of one scene: resumes each coroutine when its wait is over, in the
// order the coroutines were started, after every component's per-frame step.
#include <cstdint>
#include <deque>

#include "platform/Coroutine.h"

class Component;

class Scheduler {
public:
    ~Scheduler();

    // Runs the coroutine's first step at once; keeps it if it is not finished.
    CoroutineHandle Start(Component* owner, Coroutine routine);
    void Stop(CoroutineHandle& handle);
    void StopAll(const Component* owner);
    // Resumes every coroutine that is due in frame `frame` at game time `now`.
    void Resume(long long frame, double now);
    bool IsRunning(CoroutineHandle handle) const;
    std::size_t Count() const;

private:
    struct Task {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Coroutine::Handle root;      // outermost coroutine (owned)
        Coroutine::Handle leaf;      // innermost coroutine waiting now
        long long notBeforeFrame = 0;
        double notBeforeTime = 0;
        bool stopped = false;
        bool driving = false;
    };
    // Runs the task until its innermost coroutine waits again; false when it has ended.
    bool Drive(Task& task, long long frame, double now);
    static void DestroyChain(Task& task);

    std::deque<Task> tasks;
    std::uint64_t nextId = 1;
    long long currentFrame = 0;
    double currentTime = 0;
    int resumeDepth = 0;
};
