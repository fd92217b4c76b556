/*
 * Splits marked-up text into runs of one colour in a single pass from left to right. Parse gathers
 * plain characters in a buffer and keeps a stack of open colours; a tag it accepts first flushes
 * the buffer under the colour in force, then changes the stack. ParseColor decides whether an
 * opening tag counts, so a value it refuses leaves the tag in the visible text.
 */
#include "platform/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

constexpr const char* openTag = "<color=";
constexpr const char* closeTag = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters: tolower is undefined for a negative char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool StartsWith(const std::string& text, std::size_t at, const char* prefix) {
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

bool RichText::ParseColor(const std::string& value, Color& out) {
    static const std::array<std::pair<const char*, Color>, 9> named{{
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    }};
    std::string v = value;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    for (auto& [name, color] : named)
        if (v == name) {
            out = color;
            return true;
        }
    // Seven or nine characters mean whole digit pairs after the #, so v[i + 1] below stays in
    // range.
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    // Alpha keeps its 1 when only three pairs follow: #FF8000 gives 1, 128/255, 0, 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < v.size(); i += 2, ++c) {
        int high = HexDigit(v[i]), low = HexDigit(v[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<RichText::Run> RichText::Parse(const std::string& text) {
    std::vector<Run> runs;
    std::vector<Color> open;   // colours of the tags not closed yet, innermost last
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        Run run{pending, !open.empty(), open.empty() ? Color{} : open.back()};
        // An empty tag pair between "a" and "b" adds no run, so "b" joins the run of "a".
        if (!runs.empty() && runs.back().tinted == run.tinted && runs.back().color == run.color)
            runs.back().text += pending;
        else
            runs.push_back(std::move(run));
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && StartsWith(text, i, openTag)) {
            std::size_t start = i + std::char_traits<char>::length(openTag);
            std::size_t end = text.find('>', start);
            Color color;
            // Without a '>' or a known colour, control falls through and the '<' is kept as text.
            if (end != std::string::npos && ParseColor(text.substr(start, end - start), color)) {
                flush();
                open.push_back(color);
                i = end + 1;
                continue;
            }
        } else if (text[i] == '<' && !open.empty() && StartsWith(text, i, closeTag)) {
            flush();
            open.pop_back();
            i += std::char_traits<char>::length(closeTag);
            continue;
        }
        pending += text[i++];
    }
    flush();
    return runs;
}
