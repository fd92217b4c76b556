#pragma once
// The game's two typefaces (DejaVu Sans and its bold cut, from the system's fonts) opened
// at the pixel sizes labels need, with and without an outline.
#include <map>
#include <string>
#include <tuple>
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

    // The font at `pixelSize`, drawing an outline `outline` pixels wide when above 0.
    // Null (and a log line) when it cannot be opened.
    TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
    // Closes every opened size (the window's scale changed).
    void Clear();

    const std::string& regularPath() const { return regular; }
    const std::string& boldPath() const { return boldFile; }

    // Folders searched for the font files, in order.
    static std::vector<std::string> SearchFolders(const std::string& dataFolder);

private:
    std::string regular, boldFile;
    std::map<std::tuple<int, bool, int>, TTF_Font*> opened;
};
