#pragma once
// Runs a piece of a test in a child process, for what could hang or run out of memory when
// the code is wrong: the test then fails instead of never ending. The time limit is only a
// backstop for a hang, far beyond what the work takes on any machine.
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <sys/resource.h>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace InChild {

// What became of the child.
struct Outcome {
    bool finished = false;  // it ended by itself within the limit
    int exitCode = -1;      // its exit code when it did (a crash gives -1)
};

// Holds the calling (child) process to `bytes` more address space than it holds already: what a
// test has mapped before (fonts, windows, a sanitizer's shadow) does not count against the work
// being measured. False when the current size could not be read or the limit not set.
inline bool CapAddressSpaceGrowth(std::size_t bytes) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) return false;
    rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + bytes;
    struct rlimit limit {cap, cap};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

inline Outcome Run(const std::function<int()>& body, std::chrono::seconds limit = std::chrono::seconds(120)) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (...) {
            code = 99;
        }
        ::_exit(code);
    }
    Outcome outcome;
    if (pid < 0) return outcome;
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.finished = true;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

}  // namespace InChild
