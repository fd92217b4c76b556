#pragma once
// Runs a piece of a test in a child process, for what could hang or run out of memory when
// the code is wrong: the test then fails instead of never ending. The time limit is only a
// backstop for a hang, far beyond what the work takes on any machine.
#include <chrono>
#include <csignal>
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
