#include "platform/sdl/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/FontLibrary.h"

namespace {

SDL_Color ToSdl(Color c, bool opaque) {
    // Clamping comes first because a value outside 0 to 1 would wrap around in eight bits; 0.5
    // becomes 128.
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), opaque ? Uint8(255) : channel(c.a)};
}

// `sp` laid over `dp`, both straight-alpha ARGB8888 and partly clear: the usual "over" rule,
// so that letters laid on their outline keep clean edges.
Uint32 Mix(Uint32 sp, Uint32 dp) {
    Uint32 sa = sp >> 24, da = dp >> 24;
    // out = src + dst * (1 - srcAlpha), in straight alpha
    float fa = sa / 255.0f, fd = da / 255.0f * (1 - fa), out = fa + fd;
    auto mix = [&](int shift) {
        float c = (((sp >> shift) & 255) * fa + ((dp >> shift) & 255) * fd) / out;
        return static_cast<Uint32>(std::lround(std::min(c, 255.0f))) << shift;
    };
    return (static_cast<Uint32>(std::lround(out * 255)) << 24) | mix(16) | mix(8) | mix(0);
}

// Paints `src` over `dst` at (x, y); both straight-alpha ARGB8888. Clear pixels of `src` leave
// `dst` alone, solid ones and those over clear ones are copied, the rest are mixed.
void Over(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    const int firstRow = std::max(0, -y), lastRow = std::min(src->h, dst->h - y);
    const int firstCol = std::max(0, -x), lastCol = std::min(src->w, dst->w - x);
    for (int row = firstRow; row < lastRow; ++row) {
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + row * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + row) * dst->pitch);
        for (int col = firstCol; col < lastCol; ++col) {
            Uint32 sp = s[col];
            Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            Uint32& dp = d[x + col];
            dp = sa == 255 || (dp >> 24) == 0 ? sp : Mix(sp, dp);
        }
    }
}

// The caller frees the result, which is null if drawing or converting fails; the first surface is
// freed either way.
SDL_Surface* RenderPiece(TTF_Font* font, const std::string& text, SDL_Color color) {
    SDL_Surface* made = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!made || made->format->format == SDL_PIXELFORMAT_ARGB8888) return made;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(made);
    return converted;
}

// Testing single bytes is enough in UTF-8, since the bytes of longer characters are never equal to
// a space or tab.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string TrimEnd(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

}  // namespace

// Gives 0 for an empty text, a missing font or a failed measurement, so such a piece takes no room
// in its line.
int TextRasterizer::Width(const std::string& text, int pixelSize, bool bold) {
    if (text.empty()) return 0;
    TTF_Font* font = fonts.Get(pixelSize, bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::vector<TextRasterizer::Line> TextRasterizer::Layout(const Request& request) {
    // Paragraphs at every "\n", each a list of coloured pieces.
    std::vector<std::vector<Piece>> paragraphs(1);
    for (auto& run : RichText::Parse(request.text)) {
        Color color = run.tinted ? run.color : Color{request.color.r, request.color.g, request.color.b, 1};
        std::size_t start = 0;
        while (start <= run.text.size()) {
            std::size_t end = run.text.find('\n', start);
            std::string part = run.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty() && part.back() == '\r') part.pop_back();
            // A piece joins the last open paragraph, so a colour change alone does not start a new
            // line; only the "\n" below opens another paragraph.
            if (!part.empty()) paragraphs.back().push_back({part, color});
            if (end == std::string::npos) break;
            paragraphs.emplace_back();
            start = end + 1;
        }
    }
    std::vector<Line> lines;
    for (auto& paragraph : paragraphs) {
        // An empty paragraph still yields one empty line, so "a\n\nb" keeps its blank line in the
        // block's height.
        auto wrapped = Wrap(paragraph, request);
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    return lines;
}

std::vector<TextRasterizer::Line> TextRasterizer::Wrap(const std::vector<Piece>& paragraph, const Request& request) {
    // Words are what lies between break opportunities (after spaces), possibly in several colours.
    std::vector<std::vector<Piece>> words(1);
    for (auto& piece : paragraph) {
        std::string current;
        for (std::size_t i = 0; i < piece.text.size(); ++i) {
            current += piece.text[i];
            bool breakHere = IsSpace(piece.text[i]) && (i + 1 >= piece.text.size() || !IsSpace(piece.text[i + 1]));
            if (breakHere) {
                words.back().push_back({current, piece.color});
                words.emplace_back();
                current.clear();
            }
        }
        if (!current.empty()) words.back().push_back({current, piece.color});
    }
    auto width = [&](const std::vector<Piece>& pieces, bool trimmed) {
        int w = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            w += Width(trimmed && i + 1 == pieces.size() ? TrimEnd(pieces[i].text) : pieces[i].text, request.pixelSize,
                       request.bold);
        return w;
    };
    auto append = [](std::vector<Piece>& pieces, const std::vector<Piece>& word) {
        for (auto& piece : word) {
            if (!pieces.empty() && pieces.back().color == piece.color) pieces.back().text += piece.text;
            else pieces.push_back(piece);
        }
    };
    std::vector<Line> lines(1);
    for (auto& word : words) {
        if (word.empty()) continue;
        // The line is measured whole, as it is drawn: the widths of its words measured one by
        // one add up to a little less or more (kerning, rounding), enough to spill a box.
        bool fits = request.wrapWidth <= 0 || lines.back().pieces.empty();
        if (!fits) {
            std::vector<Piece> longer = lines.back().pieces;
            append(longer, word);
            fits = width(longer, true) <= request.wrapWidth;
        }
        if (!fits) lines.emplace_back();
        append(lines.back().pieces, word);
    }
    for (auto& line : lines) {
        if (!line.pieces.empty()) line.pieces.back().text = TrimEnd(line.pieces.back().text);
        line.width = width(line.pieces, false);
    }
    return lines;
}

SDL_Surface* TextRasterizer::Render(const Request& request, int& pad) {
    pad = 0;
    TTF_Font* fill = fonts.Get(request.pixelSize, request.bold);
    if (!fill) return nullptr;
    bool outlined = request.outline > 0 && request.outlineColor.a > 0;
    TTF_Font* outline = outlined ? fonts.Get(request.pixelSize, request.bold, request.outline) : nullptr;
    if (outline) pad = request.outline;

    std::vector<Line> lines = Layout(request);
    int blockWidth = 0;
    for (auto& line : lines) blockWidth = std::max(blockWidth, line.width);
    if (blockWidth == 0) return nullptr;
    int lineSkip = TTF_FontLineSkip(fill);
    int height = static_cast<int>(lines.size()) * lineSkip;

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockWidth + 2 * pad, height + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;   // (a new surface comes clear)
    // Outlines of every line first, then the letters, so no outline covers a neighbour's letter.
    for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            int x = pad + (blockWidth - line.width) * request.horizontal / 2;
            int y = pad + static_cast<int>(i) * lineSkip;
            for (std::size_t p = 0; p < line.pieces.size(); ++p) {
                const Piece& piece = line.pieces[p];
                if (piece.text.empty()) continue;
                SDL_Color color = pass == 0 ? ToSdl(request.outlineColor, false) : ToSdl(piece.color, false);
                if (SDL_Surface* drawn = RenderPiece(pass == 0 ? outline : fill, piece.text, color)) {
                    Over(drawn, block, pass == 0 ? x - pad : x, pass == 0 ? y - pad : y);
                    SDL_FreeSurface(drawn);
                }
                // (the last piece of a line moves nothing on)
                if (p + 1 < line.pieces.size()) x += Width(piece.text, request.pixelSize, request.bold);
            }
        }
    }
    return block;
}
