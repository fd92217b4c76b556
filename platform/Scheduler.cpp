#include "platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {

bool LaterFirst(const auto& a, const auto& b) { return a.due > b.due || (a.due == b.due && a.id > b.id); }
bool Earlier(const auto& a, const auto& b) { return a.id < b.id; }
bool ArrivesLater(const auto& a, const auto& b) { return a.frame > b.frame || (a.frame == b.frame && a.id > b.id); }

std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Routes remembered (a power of two), and the longest walk counted: a longer one, or one that
// never gets there, is stepped each frame.
constexpr std::size_t routeCount = 512;
constexpr int longestPlan = 1 << 14;

}  // namespace

Scheduler::~Scheduler() {
    for (std::uint32_t slot = 0; slot < slots.size(); ++slot)
        if (!slots[slot].stopped) DestroyChain(slot);
}

void Scheduler::DestroyChain(std::uint32_t slot) {
    Task& task = slots[slot];
    Coroutine::Handle h = task.leaf;
    while (h) {
        Coroutine::Handle outer = h.promise().outer;
        h.destroy();
        h = outer;
    }
    task.leaf = task.root = {};
    MarkStopped(slot);
}

void Scheduler::MarkStopped(std::uint32_t slot) {
    slots[slot].stopped = true;
    hot[slot].liveId = 0;
    // A planned walk stopped: its walker stays where the walk has taken it so far.
    if (slots[slot].plan.id) EndPlan(slots[slot].plan);
}

// ---- planned walks ----

bool Scheduler::Plan(std::uint32_t slot, long long firstPass) {
    StraightWalk& walk = walks[slot];
    GameObject* object = walk.object;
    // One walker, one plan; an interface object's walk moves its rectangle each frame.
    if (!planWalks || !planning || !object || object->hasRect || object->walkPlan || Bits(Time::deltaTime) != Bits(planFrameTime)) return false;
    float reach = walk.speed * Time::deltaTime;
    int steps = 0;
    Vec3 end{};
    if (!CountRoute(walk, reach, steps, end)) return false;
    Task& task = slots[slot];
    task.plan = WalkPlan{this, object, task.id, firstPass, walk.position, walk.target, walk.heading, end, reach, 0, steps, -1};
    object->walkPlan = &task.plan;
    arrivals.push_back({firstPass + steps, task.id, slot});
    std::push_heap(arrivals.begin(), arrivals.end(), [](auto& a, auto& b) { return ArrivesLater(a, b); });
    ++planned;
    return true;
}

bool Scheduler::CountRoute(const StraightWalk& walk, float reach, int& steps, Vec3& end) {
    const float figures[10] = {walk.position.x, walk.position.y, walk.position.z, walk.target.x, walk.target.y,
                               walk.target.z,   walk.heading.x,  walk.heading.y,  walk.heading.z, reach};
    std::array<std::uint32_t, 10> key;
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = Bits(figures[i]);
        hash = (hash ^ key[i]) * 1099511628211ull;
    }
    if (routes.empty()) routes.resize(routeCount);
    Route& route = routes[(hash ^ (hash >> 29)) & (routeCount - 1)];
    if (route.steps >= 0 && route.key == key) {
        steps = route.steps;
        end = route.end;
        return true;
    }
    Vec3 at = walk.position;
    int count = 0;
    while (!StraightWalk::Move(at, walk.target, walk.heading, reach))
        if (++count > longestPlan) return false;
    route = Route{key, count, at};
    steps = count;
    end = at;
    return true;
}

int Scheduler::DoneSteps(const WalkPlan& plan) const {
    // A pass takes the step of the walks started before the task having its turn.
    long long passes = currentFrame - plan.firstPass + (inPass && plan.id >= turn ? 0 : 1);
    return passes <= 0 ? 0 : passes >= plan.steps ? plan.steps : static_cast<int>(passes);
}

void Scheduler::Advance(WalkPlan& plan, int steps) {
    if (steps == plan.steps) {
        plan.position = plan.end;
    } else {
        for (; plan.done < steps; ++plan.done) StraightWalk::Move(plan.position, plan.target, plan.heading, plan.reach);
    }
    plan.done = steps;
}

Vec3 Scheduler::Where(WalkPlan& plan) {
    int steps = plan.scheduler->DoneSteps(plan);
    Advance(plan, steps);
    if (plan.putAt >= 0) {
        if (plan.putAt == steps) return plan.object->freePosition;
        plan.putAt = -1;
    }
    return plan.position;
}

void Scheduler::PutDuring(WalkPlan& plan) {
    int steps = plan.scheduler->DoneSteps(plan);
    Advance(plan, steps);
    plan.putAt = steps;
}

Vec3 Scheduler::EndPlan(WalkPlan& plan) {
    int steps = DoneSteps(plan);
    Advance(plan, steps);
    if (GameObject* object = plan.object) {
        object->walkPlan = nullptr;
        // Put elsewhere since its last step, it stands there still.
        if (plan.putAt != steps) object->SetLocalPosition(plan.position);
    }
    plan.id = 0;
    plan.object = nullptr;
    --planned;
    return plan.position;
}

void Scheduler::UnplanAll() {
    for (const Arrival& a : arrivals) {
        WalkPlan& plan = slots[a.slot].plan;
        if (plan.id != a.id) continue;
        long long firstPass = plan.firstPass;
        walks[a.slot].position = EndPlan(plan);
        // Back among those stepped each frame, from the next pass on that would have stepped it.
        hot[a.slot].notBeforeFrame = std::max(firstPass, currentFrame + 1);
        started.push_back({a.id, a.slot, Stepped});
        outOfOrder = true;
    }
    arrivals.clear();
}

void Scheduler::Release(std::uint32_t slot) {
    slots[slot].owner = nullptr;
    freeSlots.push_back(slot);
}

CoroutineHandle Scheduler::Start(Component* owner, Coroutine routine) {
    Coroutine::Handle root = routine.Release();
    if (!root) return {};
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        hot.emplace_back();
        walks.emplace_back();
    }
    std::uint64_t id = nextId++;
    slots[slot] = Task{id, owner, root, root, 0, {}, false, false, {}};
    hot[slot] = Hot{id, 0};
    // The first step runs at once, inside the call that starts the coroutine.
    if (!Drive(slot, currentFrame, currentTime, true)) return {};
    return CoroutineHandle{id};
}

bool Scheduler::Drive(std::uint32_t slot, long long frame, double now, bool fresh) {
    Task& task = slots[slot];
    task.driving = true;
    bool alive = true;
    bool walking = false;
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
                MarkStopped(slot);
                alive = false;
                break;
            }
            // The outer coroutine goes on at once, in the same frame.
            outer.promise().inner = {};
            task.leaf = outer;
            continue;
        }
        using Wait = Coroutine::promise_type::Wait;
        if (promise.wait == Wait::Inner) {
            Coroutine::Handle inner = promise.inner;
            inner.promise().outer = leaf;
            promise.wait = Wait::None;
            task.leaf = inner;  // the inner coroutine's first step runs now
            continue;
        }
        task.steps = promise.wait == Wait::Steps ? promise.steps : EveryFrame{};
        if (promise.wait == Wait::Walk) {
            // Coroutines started during the step may have moved the array.
            walks[slot] = promise.walk;
            walking = true;
        }
        hot[slot].notBeforeFrame = frame + 1;
        task.notBeforeTime = promise.wait == Wait::Seconds ? now + promise.seconds
                                                           : -std::numeric_limits<double>::infinity();
        break;
    }
    task.driving = false;
    if (!alive) {
        if (task.leaf) DestroyChain(slot);
        Release(slot);
        return false;
    }
    // A time that is not a number compares as reached: such a wait is one for the next frame.
    if (task.notBeforeTime > now) {
        timed.push_back({task.notBeforeTime, task.id, slot});
        std::push_heap(timed.begin(), timed.end(), [](auto& a, auto& b) { return LaterFirst(a, b); });
    } else if (!walking || !Plan(slot, frame + 1)) {
        (fresh ? started : nextFrame).push_back({task.id, slot, walking ? Stepped : 0u});
    }
    return true;
}

void Scheduler::Resume(long long frame, double now) {
    // Walks are planned while passes come one a frame, each frame as long as the one before.
    bool steady = resumed && frame == currentFrame + 1 && Bits(Time::deltaTime) == Bits(planFrameTime);
    if (planned && !steady) UnplanAll();
    planning = steady;
    planFrameTime = Time::deltaTime;
    resumed = true;
    currentFrame = frame;
    currentTime = now;
    inPass = true;
    turn = 0;
    // Those waiting for a frame, in the order they were started: the ones that waited again
    // in the last pass, then the younger ones started since.
    std::vector<Waiting> waiting, readyTimed;
    waiting.swap(pass);
    readyTimed.swap(passTimed);
    waiting.clear();
    readyTimed.clear();
    waiting.swap(nextFrame);
    waiting.insert(waiting.end(), started.begin(), started.end());
    started.clear();
    // The last pass queued its tasks in start order and those started since are younger, unless
    // a task not yet due went back among them.
    if (outOfOrder) std::sort(waiting.begin(), waiting.end(), Earlier<Waiting, Waiting>);
    outOfOrder = false;
    // Those whose time has come, taken off the queue.
    auto later = [](auto& a, auto& b) { return LaterFirst(a, b); };
    while (!timed.empty() && !(now < timed.front().due)) {
        std::pop_heap(timed.begin(), timed.end(), later);
        Timed t = timed.back();
        timed.pop_back();
        if (Live(t.id, t.slot)) readyTimed.push_back({t.id, t.slot, 0});
    }
    // The planned walks that stand there in this frame.
    while (!arrivals.empty() && arrivals.front().frame <= frame) {
        std::pop_heap(arrivals.begin(), arrivals.end(), [](auto& a, auto& b) { return ArrivesLater(a, b); });
        Arrival a = arrivals.back();
        arrivals.pop_back();
        if (Live(a.id, a.slot) && slots[a.slot].plan.id == a.id) readyTimed.push_back({a.id, a.slot, Planned});
    }
    std::sort(readyTimed.begin(), readyTimed.end(), Earlier<Waiting, Waiting>);
    // Both in start order, as one list.
    std::size_t i = 0, j = 0;
    while (i < waiting.size() || j < readyTimed.size()) {
        // Most of a large restaurant's tasks are walks under way. Up to the next one whose time
        // has come, those are stepped here, in order, as below, until one arrives or another
        // kind of task comes up, which the loop below then takes. A walk under way waits again
        // as it was, so the run goes back to the list in one piece. Stepping a walk moves its
        // walker and touches nothing of the scheduler's, so the arrays stay where they are.
        std::uint64_t nextTimed = j < readyTimed.size() ? readyTimed[j].id : std::numeric_limits<std::uint64_t>::max();
        const Waiting* list = waiting.data();
        Hot* hotOf = hot.data();
        StraightWalk* walkOf = walks.data();
        std::size_t start = i, count = waiting.size();
        for (; i < count; ++i) {
            Waiting w = list[i];
            if (!w.walking || w.id > nextTimed) break;
            Hot& h = hotOf[w.slot];
            if (h.liveId != w.id || frame < h.notBeforeFrame) break;
            turn = w.id;   // a planned walk of the same walker sees it put here
            if (walkOf[w.slot].Step()) break;   // there: standing still, it steps again below
            h.notBeforeFrame = frame + 1;
        }
        nextFrame.insert(nextFrame.end(), list + start, list + i);
        if (i >= count && j >= readyTimed.size()) break;
        bool fromTimed = j < readyTimed.size() && (i >= waiting.size() || readyTimed[j].id < waiting[i].id);
        Waiting w = fromTimed ? readyTimed[j++] : waiting[i++];
        turn = w.id;
        // A task stopped by one that ran before it in this frame is left out.
        if (!Live(w.id, w.slot)) continue;
        // Waiting for a later frame than this one (started twice in one frame's time): later.
        if (frame < hot[w.slot].notBeforeFrame) {
            started.push_back(w);
            outOfOrder = true;
            continue;
        }
        if (w.walking == Planned) {
            // There: the walker stands on its end, and the coroutine goes on in this same turn.
            *walks[w.slot].here = EndPlan(slots[w.slot].plan);
        } else if (w.walking) {
            StraightWalk& walk = walks[w.slot];
            if (!walk.Step()) {
                hot[w.slot].notBeforeFrame = frame + 1;
                nextFrame.push_back(w);
                continue;
            }
            // There: the coroutine goes on in this same turn.
            *walk.here = walk.position;
        } else if (Task& task = slots[w.slot]; task.steps.step) {
            // A step the scheduler takes itself; the coroutine goes on once it says done.
            if (!task.steps.step(task.steps.context)) {
                hot[w.slot].notBeforeFrame = frame + 1;
                nextFrame.push_back(w);
                continue;
            }
            task.steps = {};
        }
        Drive(w.slot, frame, now, false);
    }
    inPass = false;
    waiting.clear();
    readyTimed.clear();
    if (pass.empty()) pass.swap(waiting);
    if (passTimed.empty()) passTimed.swap(readyTimed);
}

void Scheduler::Stop(CoroutineHandle& handle) {
    for (std::uint32_t slot = 0; slot < slots.size(); ++slot) {
        Task& task = slots[slot];
        if (task.id != handle.id || task.stopped) continue;
        if (task.driving) {
            MarkStopped(slot);
        } else {
            DestroyChain(slot);
            Release(slot);
        }
    }
    handle = {};
}

void Scheduler::StopAll(const Component* owner) {
    for (std::uint32_t slot = 0; slot < slots.size(); ++slot) {
        Task& task = slots[slot];
        if (task.owner != owner || task.stopped) continue;
        if (task.driving) {
            MarkStopped(slot);
        } else {
            DestroyChain(slot);
            Release(slot);
        }
    }
}

bool Scheduler::IsRunning(CoroutineHandle handle) const {
    for (auto& task : slots)
        if (task.id == handle.id) return !task.stopped;
    return false;
}

std::size_t Scheduler::Count() const {
    return std::count_if(slots.begin(), slots.end(), [](const Task& t) { return !t.stopped; });
}
