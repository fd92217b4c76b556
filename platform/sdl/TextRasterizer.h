#pragma once
// Lays out and renders a label's text into one picture: colour runs from the rich-text
// tags, "\n" line breaks, word wrapping to a width, each line aligned left, centred or
// right within the block, and an outline drawn behind the letters.
#include <string>
#include <vector>

#include "platform/Vec3.h"
#include "platform/RichText.h"

struct SDL_Surface;
class FontLibrary;

class TextRasterizer {
public:
    struct Request {
        std::string text;
        int pixelSize = 20;
        bool bold = false;
        Color color;                 // letters outside colour tags (alpha ignored: applied when drawn)
        Color outlineColor{0, 0, 0, 0};
        int outline = 0;             // outline width in pixels (0: none)
        int wrapWidth = 0;           // break lines to fit this many pixels (0: only at "\n")
        int horizontal = 1;          // 0 left, 1 centre, 2 right
    };
    // One line of laid-out text: pieces of one colour each and their width in pixels.
    struct Piece {
        std::string text;
        Color color;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };

    explicit TextRasterizer(FontLibrary& fonts) : fonts(fonts) {}

    // The text as a picture in straight-alpha ARGB8888 (the caller frees it), with the
    // outline's width `pad` around the letters; null when there is nothing to show.
    SDL_Surface* Render(const Request& request, int& pad);
    // The lines the text breaks into.
    std::vector<Line> Layout(const Request& request);

private:
    int Width(const std::string& text, int pixelSize, bool bold);
    std::vector<Line> Wrap(const std::vector<Piece>& paragraph, const Request& request);

    FontLibrary& fonts;
};
