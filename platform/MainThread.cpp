#include "platform/MainThread.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}
// Whether the queue may hold something: a frame with nothing posted takes no lock.
std::atomic<bool> posted{false};
}  // namespace

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard guard(Lock());
    Queue().push_back(std::move(action));
    posted.store(true, std::memory_order_release);
}

void MainThread::Drain() {
    if (!posted.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> due;
    {
        std::lock_guard guard(Lock());
        due.swap(Queue());
        posted.store(false, std::memory_order_relaxed);
    }
    // Run outside the lock: an action may post again.
    for (auto& action : due) action();
}

std::size_t MainThread::Pending() {
    std::lock_guard guard(Lock());
    return Queue().size();
}
