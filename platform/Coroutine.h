#pragma once
// Timed steps written as C++20 coroutines and resumed by the frame scheduler.
//
//     Coroutine Chef::Working() {
//         while (!Arrived()) { Step(); co_await NextFrame{}; }
//         co_await WaitForSeconds{cookingTime};
//     }
//
// A coroutine's first step runs at once, inside the StartCoroutine call that starts it.
// After that the scheduler resumes it on the first frame its wait is over: NextFrame on
// the next frame, WaitForSeconds(N) on the first frame whose game time has reached the
// start plus N. A coroutine may co_await another Coroutine; the inner one starts at once
// and the outer one continues when it ends.
//
//     co_await EveryFrame{&Walker::StepThere, &walker};
//
// asks `step(context)` at once and then once a frame, at the coroutine's turn, until it
// says true; the coroutine goes on in that same turn. It is the same as
// `while (!step(context)) co_await NextFrame{};` but the scheduler takes the steps itself,
// without resuming the coroutine for each one: many workers walk at once.
//
//     co_await StraightWalk{&object, &here, here, target, heading, speed};
//
// walks `object` toward `target` one frame's way at a time (the first step at once), kept
// by the scheduler beside its other walks, and writes where it ended into `here` when it
// stands on the target.
#include "platform/CoroutineSupport.h"
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Vec3.h"

class Component;
class GameObject;
class Scheduler;

struct NextFrame {};
struct EveryFrame {
    bool (*step)(void* context) = nullptr;
    void* context = nullptr;
};
// A walk along a straight line at a steady speed (world units per second).
struct StraightWalk {
    GameObject* object = nullptr;   // what moves: its local position
    Vec3* here = nullptr;           // the walker's own record of where it stands, set at the end
    Vec3 position{};                // where it stands now
    Vec3 target{};
    Vec3 heading{};                 // unit direction toward the target
    float speed = 0;
    // Moves one frame's way (Time::deltaTime), landing exactly on the target when within
    // reach. True once it stands there (squared distance below 1e-10), without moving.
    // Defined in GameObject.h: every walking worker takes it every frame.
    inline bool Step();
    // One frame's way of `reach` from `position`, as Step() takes it: true, without moving,
    // once it stands on the target. Every step of a walk, taken now or worked out later, is
    // this one, so that a walker stands on the same point to the bit either way.
    static bool Move(Vec3& position, Vec3 target, Vec3 heading, float reach) {
        float sqr = (target - position).SqrMagnitude();
        if (sqr < 1e-10f) return true;
        position = sqr <= reach * reach ? target : position + heading * reach;
        return false;
    }
};
struct WaitForSeconds {
    double seconds = 0;
    explicit WaitForSeconds(double s) : seconds(s) {}
};

class Coroutine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        // What the coroutine waits for before its next step.
        enum class Wait { None, Frame, Seconds, Inner, Steps, Walk } wait = Wait::None;
        double seconds = 0;
        EveryFrame steps;
        StraightWalk walk;
        Handle inner;    // a nested coroutine this one waits on
        Handle outer;    // the coroutine waiting on this one
        bool finished = false;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(NextFrame) {
            wait = Wait::Frame;
            return {};
        }
        coro::suspend_always await_transform(WaitForSeconds w) {
            wait = Wait::Seconds;
            seconds = w.seconds;
            return {};
        }
        coro::suspend_always await_transform(Coroutine&& nested);
        struct StepsAwaiter {
            bool done;
            bool await_ready() const noexcept { return done; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        StepsAwaiter await_transform(EveryFrame each) {
            if (each.step(each.context)) return {true};
            wait = Wait::Steps;
            steps = each;
            return {false};
        }
        StepsAwaiter await_transform(StraightWalk walking);
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle(h) {}
    Coroutine(Coroutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    // Hands the coroutine frame to the caller (the scheduler owns it from then on).
    Handle Release() { return std::exchange(handle, {}); }
    explicit operator bool() const { return bool(handle); }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// A started coroutine; default-constructed means none. Stopping through a handle whose
// coroutine already ended does nothing.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};
