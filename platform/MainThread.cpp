/*
 * Keeps a mutex-guarded queue that Post() fills and Drain() empties by swapping it out whole.
 */
#include "platform/MainThread.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {
std::mutex& Lock() {
    // Built on first use, so Post() works even from another file's static initialiser.
    static std::mutex lock;
    return lock;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}
}  // namespace

void MainThread::Post(std::function<void()> action) {
    // Calling an empty function would throw in Drain().
    if (!action) return;
    std::lock_guard guard(Lock());
    Queue().push_back(std::move(action));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard guard(Lock());
        due.swap(Queue());
    }
    // Run outside the lock: an action may post again.
    for (auto& action : due) action();
}

std::size_t MainThread::Pending() {
    std::lock_guard guard(Lock());
    return Queue().size();
}
