#pragma once
// Runs the timed steps of one scene: resumes each coroutine when its wait is over, in the
// order the coroutines were started, after every component's per-frame step.
//
// Only the coroutines that are due are looked at in a frame: those waiting for the next
// frame sit in one list, those waiting for a time in a queue ordered by when they are due.
// A walk (StraightWalk) is kept here, in one array beside the others, and stepped without
// resuming its coroutine: a large restaurant has hundreds of workers walking every frame.
//
// While every frame takes the same time, a walk is not even stepped: its steps are counted
// to its end once, when it sets out (workers walk the same routes again and again, so that
// count is mostly looked up), and it waits for the frame it stands there, like a timed wait.
// Where it stands meanwhile is worked out only when somebody looks (GameObject's position),
// with the very steps it would have taken by then, in this frame's pass as in any other: a
// walk started before the task looking has taken this frame's step, a younger one not yet.
// A frame of another length, or a frame left out, turns the planned walks back into walks
// stepped each frame, from where they stand.
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Coroutine.h"

class Component;
class Scheduler;

// A walk under way counted to its end (see above), linked to its walker.
struct WalkPlan {
    Scheduler* scheduler = nullptr;
    GameObject* object = nullptr;   // the walker; null once it is gone
    std::uint64_t id = 0;           // the task walking; 0: none
    long long firstPass = 0;        // the first frame whose pass takes a step of it
    Vec3 position{};                // where it stands after `done` steps
    Vec3 target{}, heading{};
    Vec3 end{};                     // where it stands after all `steps`
    float reach = 0;                // one frame's way
    int done = 0, steps = 0;
    int putAt = -1;                 // put elsewhere after this many steps: stands there until the next
};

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

    // Walks are counted to their end when they can (above); false: every walk is stepped each
    // frame, which stands every walker on the same points, only at a higher cost.
    static inline bool planWalks = true;
    std::size_t PlannedWalks() const { return planned; }

    // Where the walker of a planned walk stands now (its steps worked out up to now).
    static Vec3 Where(WalkPlan& plan);
    // The walker is put somewhere else now (GameObject::SetLocalPosition).
    static void PutDuring(WalkPlan& plan);
    // The walker is gone.
    static void Forget(WalkPlan& plan) { plan.object = nullptr; }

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
        WalkPlan plan;               // a walk under way counted to its end (stable: `slots` is a deque)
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
    enum : std::uint32_t { Stepped = 1, Planned = 2 };   // Waiting::walking
    // A planned walk, waiting for the frame it stands on its target.
    struct Arrival {
        long long frame;
        std::uint64_t id;
        std::uint32_t slot;
    };
    // Steps counted from a start to the end of a walk, by the walk's start, target, heading
    // and one frame's way (their bits).
    struct Route {
        std::array<std::uint32_t, 10> key{};
        int steps = -1;              // -1: none here yet
        Vec3 end{};
    };
    // Runs the task until its innermost coroutine waits again; false when it has ended.
    // `fresh`: its first step, inside Start.
    bool Drive(std::uint32_t slot, long long frame, double now, bool fresh);
    void Release(std::uint32_t slot);
    bool Live(std::uint64_t id, std::uint32_t slot) const { return hot[slot].liveId == id; }
    void MarkStopped(std::uint32_t slot);
    void DestroyChain(std::uint32_t slot);
    // Counts the walk of the task in `slot` to its end, if it can; false: it is stepped each frame.
    bool Plan(std::uint32_t slot, long long firstPass);
    bool CountRoute(const StraightWalk& walk, float reach, int& steps, Vec3& end);
    // How many of its steps a planned walk has taken by now.
    int DoneSteps(const WalkPlan& plan) const;
    static void Advance(WalkPlan& plan, int steps);
    // Ends a plan: the walker stands where the walk has it now. Returns that point.
    Vec3 EndPlan(WalkPlan& plan);
    // Every planned walk goes back to being stepped each frame.
    void UnplanAll();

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
    // Planned walks: when each stands there (a heap, earliest on top), and the routes counted.
    std::vector<Arrival> arrivals;
    std::vector<Route> routes;
    std::size_t planned = 0;                // walks planned now
    float planFrameTime = 0;                // the frame time of the last pass, which every plan assumes
    bool planning = false;                  // the last two passes took frames of one length, one after the other
    bool resumed = false;                   // a pass has run
    bool inPass = false;                    // within Resume: tasks before `turn` have had their turn
    std::uint64_t turn = 0;
};
