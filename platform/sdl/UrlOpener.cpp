/*
 * Opens a web address in the desktop's opener program without making the game wait for it. Open
 * checks the address, finds the program and picks the user to run as, all before forking twice;
 * the grandchild becomes the opener. A pipe that closes by itself on a successful start tells the
 * parent whether the start failed, and why.
 */
#include "platform/sdl/UrlOpener.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The opener's full path from PATH; empty when there is none to run.
std::string FindProgram(const std::string& name) {
    // A name with a slash is taken as a path and not searched for, as shells do.
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // `<=` lets a trailing colon yield one last empty entry; an empty entry means the current
    // folder, so "/bin:" tries /bin and then ".".
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        struct stat info {};
        // Folders can pass the X_OK test too, hence the check for a regular file.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

// Whom the opener runs as: the game's own user, or the one who ran sudo.
struct Runner {
    bool drop = false;          // change user in the child before starting the opener
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<std::string> environment;
};

bool ChooseRunner(Runner& runner, std::string& why) {
    // Not root: the runner stays as it is, and the opener inherits the game's user and
    // environment.
    if (geteuid() != 0) return true;
    const char* sudoUid = std::getenv("SUDO_UID");
    char* end = nullptr;
    long uid = sudoUid ? std::strtol(sudoUid, &end, 10) : 0;
    // Accepts only a whole decimal number above 0 that belongs to a known user: "1000" passes,
    // while "", "12x" and "0" end in the refusal below.
    struct passwd* user = sudoUid && end && *end == '\0' && uid > 0 ? getpwuid(static_cast<uid_t>(uid)) : nullptr;
    if (!user) {
        why = "the game runs as root, and a browser is not started as root";
        return false;
    }
    runner.drop = true;
    runner.uid = user->pw_uid;
    runner.gid = user->pw_gid;
    // The user's own environment for the desktop: their home and runtime folder, the display kept.
    std::string runtime = "/run/user/" + std::to_string(user->pw_uid);
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // These describe root's session, so they are dropped here and set anew below. Without a
        // runtime folder the last two stay unset.
        for (const char* replaced : {"HOME=", "USER=", "LOGNAME=", "XDG_RUNTIME_DIR=", "DBUS_SESSION_BUS_ADDRESS="})
            if (entry.rfind(replaced, 0) == 0) entry.clear();
        if (!entry.empty()) runner.environment.push_back(entry);
    }
    runner.environment.push_back(std::string("HOME=") + user->pw_dir);
    runner.environment.push_back(std::string("USER=") + user->pw_name);
    runner.environment.push_back(std::string("LOGNAME=") + user->pw_name);
    if (access(runtime.c_str(), F_OK) == 0) {
        runner.environment.push_back("XDG_RUNTIME_DIR=" + runtime);
        runner.environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/bus");
    }
    return true;
}

}  // namespace

bool UrlOpener::Acceptable(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    std::size_t host = url.find("://") + 3;
    if (host >= url.size()) return false;
    // Unsigned, so that bytes of UTF-8 letters count as 0x80 and up and pass; as negative chars
    // they would fall under the control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::Open(const std::string& url, std::string& why) {
    if (!Acceptable(url)) {
        why = "not a web address: " + url;
        return false;
    }
    std::string path = FindProgram(program);
    if (path.empty()) {
        why = program + " was not found";
        return false;
    }
    Runner runner;
    if (!ChooseRunner(runner, why)) return false;
    // Everything the child needs is made before the fork: after it only plain system calls.
    std::vector<char*> argv{path.data(), const_cast<char*>(url.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& entry : runner.environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int report[2];
    // O_CLOEXEC closes the write end when the opener starts, which the parent reads as end of
    // file.
    if (pipe2(report, O_CLOEXEC) != 0) {
        why = std::string("cannot start ") + program + ": " + std::strerror(errno);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        why = std::string("cannot start ") + program + ": " + std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // A grandchild runs the opener, so the game never has to wait for it to end.
        close(report[0]);
        // The middle process leaves at once, so the parent's waitpid returns quickly and the
        // opener is no child of the game. _exit skips the game's exit handlers and buffered
        // output.
        if (fork() != 0) _exit(0);
        // A session of its own keeps the opener clear of signals sent from the game's terminal.
        setsid();
        int error = 0;
        // Groups go first and the user last: once setuid has given up root, the groups can no
        // longer be changed.
        if (runner.drop && (setgroups(0, nullptr) != 0 || setgid(runner.gid) != 0 || setuid(runner.uid) != 0))
            error = errno ? errno : EPERM;
        if (!error) {
            if (runner.drop) execve(argv[0], argv.data(), envp.data());
            else execv(argv[0], argv.data());
            // Reached only when exec failed, since a successful one does not return.
            error = errno;
        }
        // Started, the pipe closes unread; failed, it carries the reason.
        ssize_t written = write(report[1], &error, sizeof error);
        (void)written;
        _exit(127);
    }
    // The parent's own write end must go before the read, or the pipe would never reach its end
    // and the read would hang.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {}
    close(report[0]);
    // A full int is the error number from the grandchild; 0 bytes mean the pipe closed without a
    // report.
    if (got == static_cast<ssize_t>(sizeof error)) {
        why = std::string("cannot start ") + program + ": " + std::strerror(error);
        return false;
    }
    return true;
}
