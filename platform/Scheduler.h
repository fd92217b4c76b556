#pragma once
// Runs the timed steps of one scene: resumes each coroutine when its wait is over, in the
// order the coroutines were started, after every component's per-frame step.
//
// Only the coroutines that are due are looked at in a frame: those waiting for the next
// frame sit in one list, those waiting for a time in a queue ordered by when they are due.
// A walk (StraightWalk) is kept here, in one array beside the others, and stepped without
// resuming its coroutine: a large restaurant has hundreds of workers walking every frame.
#include <cstdint>
#include <deque>
#include <vector>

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
        double notBeforeTime = 0;
        EveryFrame steps;            // taken by the scheduler each frame while set
        bool stopped = true;         // also: the slot is free
        bool driving = false;
    };
    // What every frame's pass reads of a task, kept apart from the rest and close together.
    struct Hot {
        std::uint64_t liveId = 0;    // the task's id while it runs; 0 once stopped or free
        long long notBeforeFrame = 0;
    };
    // A task waiting in one of the lists; stale once its slot holds another task or none.
    struct Waiting {
        std::uint64_t id;
        std::uint32_t slot;
        std::uint32_t walking;       // on a walk (walks[slot]), stepped by the scheduler
    };
    struct Timed {
        double due;
        std::uint64_t id;
        std::uint32_t slot;
    };
    // Runs the task until its innermost coroutine waits again; false when it has ended.
    // `fresh`: its first step, inside Start.
    bool Drive(std::uint32_t slot, long long frame, double now, bool fresh);
    void Release(std::uint32_t slot);
    bool Live(std::uint64_t id, std::uint32_t slot) const { return hot[slot].liveId == id; }
    void MarkStopped(std::uint32_t slot) {
        slots[slot].stopped = true;
        hot[slot].liveId = 0;
    }
    void DestroyChain(std::uint32_t slot);

    std::deque<Task> slots;                 // stable while coroutines start others
    std::vector<Hot> hot;                   // by slot, like the two below
    std::vector<StraightWalk> walks;
    std::vector<std::uint32_t> freeSlots;
    // Waiting for a frame (or for nothing): those that waited again in the last pass, in
    // start order, then those started since, which are younger than all of them.
    std::vector<Waiting> nextFrame, started;
    std::vector<Timed> timed;               // waiting for a time: a heap, earliest on top
    std::vector<Waiting> pass, passTimed;   // this frame's, reused from frame to frame
    bool outOfOrder = false;                // `started` holds an older task than the ones before it
    std::uint64_t nextId = 1;
    long long currentFrame = 0;
    double currentTime = 0;
};
