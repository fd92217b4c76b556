#include "platform/sdl/FontLibrary.h"

#include <SDL_ttf.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

std::string Locate(const std::string& file, const std::vector<std::string>& folders) {
    std::error_code error;
    for (auto& folder : folders) {
        std::filesystem::path path = std::filesystem::path(folder) / file;
        // The error_code form does not throw, so a folder that is missing or unreadable is simply
        // passed over.
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return "";
}

// A font file read a piece at a time. The font asks for many small pieces here and there
// (a table, a letter's outline); they are served from a window of the file read at once, so
// that a piece costs a system call only when it lies outside the window.
class FontFile {
public:
    // Takes `fd`, an open regular file; closes it when the font closes.
    static SDL_RWops* Open(int fd) {
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            return nullptr;
        }
        SDL_RWops* ops = SDL_AllocRW();
        if (!ops) {
            ::close(fd);
            return nullptr;
        }
        ops->type = SDL_RWOPS_UNKNOWN;
        ops->size = &FontFile::Size;
        ops->seek = &FontFile::Seek;
        ops->read = &FontFile::Read;
        ops->write = &FontFile::Write;
        ops->close = &FontFile::Close;
        ops->hidden.unknown.data1 = new FontFile(fd, static_cast<Sint64>(info.st_size));
        return ops;
    }

private:
    static constexpr std::size_t windowBytes = 16 * 1024;
    // Two windows: a letter is looked up in one table and its outline read from another.
    struct Window {
        Sint64 start = 0;
        std::size_t length = 0;
        char bytes[windowBytes];
    };
    int fd;
    Sint64 length, at = 0;
    Window windows[2];
    int recent = 0;   // the window used last; the other is the one refilled

    FontFile(int file, Sint64 size) : fd(file), length(size) {}
    static FontFile& Of(SDL_RWops* ops) { return *static_cast<FontFile*>(ops->hidden.unknown.data1); }

    static Sint64 Size(SDL_RWops* ops) { return Of(ops).length; }
    static Sint64 Seek(SDL_RWops* ops, Sint64 offset, int whence) {
        FontFile& f = Of(ops);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? f.at : f.length;
        if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("bad seek");
        if (base + offset < 0) return SDL_SetError("seek before the start of the font");
        f.at = base + offset;
        return f.at;
    }
    // Reads up to `bytes` at `at` straight from the file; what it got, or -1.
    ssize_t ReadAt(char* into, std::size_t bytes, Sint64 from) {
        while (true) {
            ssize_t got = ::pread(fd, into, bytes, static_cast<off_t>(from));
            if (got < 0 && errno == EINTR) continue;
            return got;
        }
    }
    static size_t Read(SDL_RWops* ops, void* into, size_t size, size_t count) {
        FontFile& f = Of(ops);
        if (size == 0 || count == 0) return 0;
        std::size_t wanted = size * count, done = 0;
        char* out = static_cast<char*>(into);
        while (done < wanted) {
            Sint64 here = f.at;
            Window* hit = nullptr;
            for (int w = 0; w < 2 && !hit; ++w) {
                Window& window = f.windows[(f.recent + w) % 2];
                if (here >= window.start && here < window.start + static_cast<Sint64>(window.length)) hit = &window;
            }
            if (hit) {
                f.recent = static_cast<int>(hit - f.windows);
                std::size_t offset = static_cast<std::size_t>(here - hit->start);
                std::size_t n = std::min(wanted - done, hit->length - offset);
                std::memcpy(out + done, hit->bytes + offset, n);
                done += n;
                f.at += static_cast<Sint64>(n);
                continue;
            }
            if (wanted - done >= windowBytes) {   // a large piece goes straight where it is wanted
                ssize_t got = f.ReadAt(out + done, wanted - done, here);
                if (got <= 0) break;
                done += static_cast<std::size_t>(got);
                f.at += got;
                continue;
            }
            Window& refill = f.windows[1 - f.recent];
            ssize_t got = f.ReadAt(refill.bytes, windowBytes, here);
            if (got <= 0) {
                refill.length = 0;
                break;
            }
            refill.start = here;
            refill.length = static_cast<std::size_t>(got);
            f.recent = 1 - f.recent;
        }
        return done / size;
    }
    static size_t Write(SDL_RWops*, const void*, size_t, size_t) {
        SDL_SetError("a font file is not written");
        return 0;
    }
    static int Close(SDL_RWops* ops) {
        if (!ops) return 0;
        FontFile* f = &Of(ops);
        ::close(f->fd);
        delete f;
        SDL_FreeRW(ops);
        return 0;
    }
};

}  // namespace

std::vector<std::string> FontLibrary::SearchFolders(const std::string& dataFolder) {
    std::vector<std::string> folders;
    if (!dataFolder.empty()) folders.push_back(dataFolder + "/fonts");
    folders.insert(folders.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                   "/usr/share/fonts/TTF", "/usr/local/share/fonts"});
    return folders;
}

FontLibrary::FontLibrary(const std::string& dataFolder) {
    auto folders = SearchFolders(dataFolder);
    regular = Locate("DejaVuSans.ttf", folders);
    boldFile = Locate("DejaVuSans-Bold.ttf", folders);
    if (regular.empty() || boldFile.empty()) {
        std::string where;
        for (auto& f : folders) where += (where.empty() ? "" : ", ") + f;
        throw std::runtime_error(std::string("cannot find the font ") +
                                 (regular.empty() ? "DejaVuSans.ttf" : "DejaVuSans-Bold.ttf") + " in " + where +
                                 " (Debian package fonts-dejavu-core)");
    }
    // Comes last because a constructor that throws never runs its destructor, so no earlier
    // failure leaves a TTF_Init without its TTF_Quit.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running.
    Clear();
    TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 2000);
    outline = std::clamp(outline, 0, 200);
    Opened& o = opened[(bold ? 2 : 0) + (outline > 0 && bold ? 1 : 0)];
    if (!o.font) {
        if (o.failed) return nullptr;
        // The font reads its file where it needs letters (as a font opened from a file does),
        // instead of the whole file being held in memory beside it. The file goes through the
        // guarded opening: a pipe or a device at the font's name neither blocks nor floods.
        SDL_RWops* in = nullptr;
        try {
            in = FontFile::Open(DataFile::Open(bold ? boldFile : regular, fontLimit));
        } catch (const JsonIO::Error& e) {
            o.failed = true;
            Log::Error(std::string("cannot open the font: ") + e.what());
            return nullptr;
        }
        o.font = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
        if (!o.font) {
            o.failed = true;
            Log::Error(std::string("cannot open the font: ") + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(o.font, TTF_HINTING_LIGHT);
        o.pixelSize = pixelSize;
        o.outline = 0;
    }
    if (o.pixelSize != pixelSize) {
        if (TTF_SetFontSize(o.font, pixelSize) != 0) {
            Log::Error(std::string("cannot size the font: ") + TTF_GetError());
            return nullptr;
        }
        o.pixelSize = pixelSize;
    }
    if (o.outline != outline) {
        TTF_SetFontOutline(o.font, outline);
        o.outline = outline;
    }
    return o.font;
}

void FontLibrary::Clear() {
    for (Opened& o : opened)
        if (o.font) TTF_CloseFont(o.font);
    // Also forgets failures, so a font that would not open gets another try. Pointers handed out
    // by Get are dead from here on.
    opened = {};
}

