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

std::string DataFile::Read(const std::string& path, std::size_t limit) {
    // Not blocking: a named pipe in the file's place is refused at once instead of waiting.
    OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) throw JsonIO::Error(path, "cannot be opened (" + ErrorText(errno) + ")");
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw JsonIO::Error(path, "cannot be read (" + ErrorText(errno) + ")");
    if (!S_ISREG(info.st_mode)) throw JsonIO::Error(path, "is not a regular file");
    std::string limitText = std::to_string(limit / (1024 * 1024)) + " MiB";
    if (static_cast<unsigned long long>(info.st_size) > limit)
        throw JsonIO::Error(path, "is larger than " + limitText);
    std::string text;
    char buffer[65536];
    while (true) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw JsonIO::Error(path, "cannot be read (" + ErrorText(errno) + ")");
        if (got == 0) return text;
        // The file may grow while it is read; the limit holds all the same.
        if (text.size() + static_cast<std::size_t>(got) > limit) throw JsonIO::Error(path, "is larger than " + limitText);
        text.append(buffer, static_cast<std::size_t>(got));
    }
}
