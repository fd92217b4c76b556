#pragma once
// Work handed to the main loop from anywhere, for instance a callback an SDK raises on a
// thread of its own. Post may be called from any thread; the application drains the queue
// once per frame, on the main thread, in the order the actions were posted.
#include <cstddef>
#include <functional>

class MainThread {
public:
    MainThread() = delete;

    // Queues `action` to run on the main loop at the next drain.
    static void Post(std::function<void()> action);
    // Runs every action posted before this call. Actions they post run at the next drain,
    // so an action that posts itself again runs once per frame.
    static void Drain();
    // Actions waiting for the next drain.
    static std::size_t Pending();
};
