#pragma once
// Child processes for the tests, in two kinds:
// - Run: a piece of a test in a forked child, for what could hang or run out of memory when
//   the code is wrong: the test then fails instead of never ending. The time limit is only a
//   backstop for a hang, far beyond what the work takes on any machine.
// - Program: this test program started again, running one test of its own (a disabled one,
//   so that only a parent starts it), which reports what it did in lines on a pipe; the
//   parent reads the lines and kills it when it likes.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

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

// The child's side of a Program: writes `line` and a line end on the pipe `fd`, whole;
// ends the child when the pipe is gone.
inline void Report(int fd, const std::string& line) {
    std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) std::_Exit(4);
        done += static_cast<std::size_t>(written);
    }
}

class Program {
public:
    // Starts this program running only `test` (with --gtest_also_run_disabled_tests), with
    // this process's environment less the variables whose names begin with `dropPrefix`,
    // plus `variables` ("NAME=value") and `reportVariable`=the number of the pipe's write end.
    // Its standard output goes nowhere, its errors to the end of the file `log`. Throws
    // std::runtime_error when it cannot start.
    Program(const std::string& test, const std::string& log, const std::string& dropPrefix,
            const std::vector<std::string>& variables, const std::string& reportVariable) {
        int ends[2];
        if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, dropPrefix.c_str(), dropPrefix.size()) != 0) environment.emplace_back(*e);
        environment.insert(environment.end(), variables.begin(), variables.end());
        environment.push_back(reportVariable + "=" + std::to_string(ends[1]));
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=" + test;
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        reports = ends[0];
        if (error != 0) {
            pid = -1;
            ::close(reports);
            throw std::runtime_error(std::string("posix_spawn failed: ") + std::strerror(error));
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        Kill();
        if (reports >= 0) ::close(reports);
    }

    // Kills it without warning (once) and returns how it ended, as waitpid tells it (0 when
    // it was already gone).
    int Kill() {
        if (pid <= 0) return 0;
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return status;
    }

    // The whole lines it reported until `deadline`, the end of the pipe or, with `untilFirst`,
    // the first read that brings a line.
    std::vector<std::string> ReadLines(std::chrono::steady_clock::time_point deadline, bool untilFirst) {
        std::vector<std::string> lines;
        TakeLines(lines);
        if (untilFirst && !lines.empty()) return lines;
        while (Read(deadline)) {
            TakeLines(lines);
            if (untilFirst && !lines.empty()) return lines;
        }
        return lines;
    }

    // The next line it reports, or "" when none comes within `seconds` (a backstop only).
    std::string NextLine(int seconds = 60) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (true) {
            if (auto end = pending.find('\n'); end != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                return line;
            }
            if (!Read(deadline)) return "";
        }
    }

private:
    // Appends what the pipe holds to `pending`, waiting until `deadline` for something;
    // false at the deadline or the end of the pipe.
    bool Read(std::chrono::steady_clock::time_point deadline) {
        char buffer[4096];
        while (true) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) return false;
            pollfd p{reports, POLLIN, 0};
            int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            ssize_t got = ::read(reports, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            pending.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
    }
    void TakeLines(std::vector<std::string>& lines) {
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }

    pid_t pid = -1;
    int reports = -1;         // the pipe's read end
    std::string pending;      // read but not yet taken as a line
};

}  // namespace InChild
