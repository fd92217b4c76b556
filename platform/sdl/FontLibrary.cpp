#include "platform/sdl/FontLibrary.h"

#include <SDL_ttf.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return "";
}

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
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    Clear();
    TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 2000);
    outline = std::clamp(outline, 0, 200);
    Opened& o = opened[(bold ? 2 : 0) + (outline > 0 ? 1 : 0)];
    if (!o.font) {
        if (o.failed) return nullptr;
        // The font reads its file where it needs letters (as a font opened from a file does),
        // instead of the whole file being held in memory beside it. The file goes through the
        // guarded opening: a pipe or a device at the font's name neither blocks nor floods.
        SDL_RWops* in = nullptr;
        try {
            int fd = DataFile::Open(bold ? boldFile : regular, fontLimit);
            FILE* file = ::fdopen(fd, "rb");
            if (!file) ::close(fd);
            in = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
            if (file && !in) std::fclose(file);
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
    opened = {};
}

