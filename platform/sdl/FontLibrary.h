#pragma once
// The game's two typefaces (DejaVu Sans and its bold cut, from the system's fonts), set to the
// pixel size asked for: a font is not opened again for every size and outline width. The bold
// one is opened twice, for letters and for outlines, as most outlined texts are bold (titles,
// buttons, figures) and a font changed between the two forgets the letters it had made; the
// few outlined regular texts share the regular font, which is set to what is drawn next.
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
    // font comes back for every size of one typeface and kind (letters or outlines; for the
    // regular typeface both), set as last asked for: ask again before each use. Null (and a
    // log line) when it cannot be opened.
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
    std::array<Opened, 4> opened;   // regular (letters and outlines), unused, bold letters, bold outlines
};
