#pragma once
// The game's two typefaces (DejaVu Sans and its bold cut, from the system's fonts), each
// opened once for letters and once for outlines, and set to the pixel size asked for: a
// font is not opened again for every size and outline width.
#include <array>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

class FontLibrary {
public:
    // Finds the font files; throws std::runtime_error naming what is missing. `dataFolder`
    // is searched too (data/fonts), before the system's folders.
    explicit FontLibrary(const std::string& dataFolder = "");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `pixelSize`, drawing an outline `outline` pixels wide when above 0. The same
    // font comes back for every size of one typeface and kind (letters or outlines), set to
    // the size last asked for. Null (and a log line) when it cannot be opened.
    TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
    // Closes the fonts (the window's scale changed).
    void Clear();

    const std::string& regularPath() const { return regular; }
    const std::string& boldPath() const { return boldFile; }

    // Folders searched for the font files, in order.
    static std::vector<std::string> SearchFolders(const std::string& dataFolder);

private:
    std::string regular, boldFile;
    static constexpr std::size_t fontLimit = 32u * 1024u * 1024u;   // a typeface, with room
    struct Opened {
        TTF_Font* font = nullptr;
        int pixelSize = 0, outline = 0;
        bool failed = false;   // said once
    };
    std::array<Opened, 4> opened;   // regular, bold; each for letters and for outlines
};
