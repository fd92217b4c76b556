/*
 * Sends each line to the installed sink, or to stderr without one, under a mutex shared with
 * SetSink().
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace Log {
namespace {
std::mutex mutex;
Sink sink;

void Write(const char* level, const std::string& line) {
    // Held while the sink runs, so a sink must not log or call SetSink() itself.
    std::lock_guard lock(mutex);
    if (sink) {
        sink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
}
}  // namespace

void Info(const std::string& line) { Write("info", line); }
void Warning(const std::string& line) { Write("warning", line); }
void Error(const std::string& line) { Write("error", line); }

Sink SetSink(Sink next) {
    std::lock_guard lock(mutex);
    Sink previous = std::move(sink);
    sink = std::move(next);
    return previous;
}

}  // namespace Log
