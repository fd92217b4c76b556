#include "platform/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/Json.h"

namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Closes the file whatever way the reading ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

namespace {

std::string LimitText(std::size_t limit) { return std::to_string(limit / (1024 * 1024)) + " MiB"; }

// Opens `path` and checks it is a regular file no larger than `limit`; `size` is its size.
int OpenChecked(const std::string& path, std::size_t limit, std::size_t& size) {
    // Not blocking: a named pipe in the file's place is refused at once instead of waiting.
    OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) throw JsonIO::Error(path, "cannot be opened (" + ErrorText(errno) + ")");
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw JsonIO::Error(path, "cannot be read (" + ErrorText(errno) + ")");
    if (!S_ISREG(info.st_mode)) throw JsonIO::Error(path, "is not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > limit) throw JsonIO::Error(path, "is larger than " + LimitText(limit));
    size = static_cast<std::size_t>(info.st_size);
    int fd = file.fd;
    file.fd = -1;
    return fd;
}

}  // namespace

int DataFile::Open(const std::string& path, std::size_t limit) {
    std::size_t size = 0;
    return OpenChecked(path, limit, size);
}

std::string DataFile::Read(const std::string& path, std::size_t limit) {
    std::size_t size = 0;
    OpenFile file{OpenChecked(path, limit, size)};
    std::string text;
    // Room for the whole file at once: a large one is not copied as it grows.
    text.reserve(size);
    char buffer[65536];
    while (true) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw JsonIO::Error(path, "cannot be read (" + ErrorText(errno) + ")");
        if (got == 0) return text;
        // The file may grow while it is read; the limit holds all the same.
        if (text.size() + static_cast<std::size_t>(got) > limit)
            throw JsonIO::Error(path, "is larger than " + LimitText(limit));
        text.append(buffer, static_cast<std::size_t>(got));
    }
}
