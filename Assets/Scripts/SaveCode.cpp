/*
 * Wraps a save's text in a code that can be copied as plain text, and unwraps it again. Encode
 * builds prefix, format and base64 text, then appends a checksum over all of that. Decode goes the
 * other way and checks the shape and the checksum before it reads the format or the text, throwing
 * Error at the first thing that does not fit.
 */
#include "Assets/Scripts/SaveCode.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {
constexpr char prefix[] = "CHEF-";
constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Hex8(unsigned value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}
}  // namespace

unsigned SaveCode::Crc32(const std::string& bytes) {
    static const std::array<unsigned, 256> table = [] {
        std::array<unsigned, 256> t{};
        for (unsigned n = 0; n < 256; ++n) {
            unsigned c = n;
            // Each entry is the remainder of one byte value after eight shifts, with the CRC-32
            // polynomial in its bit-reversed form, as the lowest bit is handled first.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    unsigned crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string SaveCode::Base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes become four letters of six bits each, and '=' stands for a missing byte:
        // "Man" gives TWFu, "Ma" gives TWE= and "M" gives TQ==.
        unsigned chunk = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<unsigned char>(bytes[i + 2]);
        out += letters[(chunk >> 18) & 63];
        out += letters[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? letters[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? letters[chunk & 63] : '=';
    }
    return out;
}

std::string SaveCode::FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) throw Error("the code is cut short");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned chunk = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            unsigned value = 0;
            // Padding counts only in the last two places of the last group; once one '=' is seen,
            // a further letter is refused, so "TQ=A" throws.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
            } else {
                const char* at = padding ? nullptr : std::char_traits<char>::find(letters, 64, c);
                if (!at) throw Error("the code holds a letter no save code has");
                value = static_cast<unsigned>(at - letters);
            }
            chunk = chunk << 6 | value;
        }
        out += static_cast<char>((chunk >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((chunk >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(chunk & 0xFF);
    }
    return out;
}

std::string SaveCode::Encode(const std::string& saveText, int format) {
    std::string body = prefix + std::to_string(format) + "-" + Base64(saveText);
    return body + "-" + Hex8(Crc32(body));
}

SaveCode::Contents SaveCode::Decode(const std::string& pasted) {
    std::string code;
    for (char c : pasted)
        if (!std::isspace(static_cast<unsigned char>(c))) code += c;
    if (code.empty()) throw Error("there is no save code to read");
    if (code.rfind(prefix, 0) != 0) throw Error("this is not a Chef Stack save code");
    // The base64 letters include no dash, so the last dash starts the check part, which must be 9
    // long: the dash and 8 digits.
    std::size_t check = code.rfind('-');
    std::size_t formatEnd = code.find('-', sizeof prefix - 1);
    if (check == std::string::npos || formatEnd == std::string::npos || formatEnd >= check || code.size() - check != 9)
        throw Error("the code is cut short");
    std::string body = code.substr(0, check);
    if (Hex8(Crc32(body)) != code.substr(check + 1)) throw Error("the code is damaged (its check digits do not match)");
    Contents contents;
    const char* first = code.data() + sizeof prefix - 1;
    // The number must fill its whole field, so an empty format or one with trailing letters is
    // refused.
    auto [end, problem] = std::from_chars(first, code.data() + formatEnd, contents.format);
    if (problem != std::errc() || end != code.data() + formatEnd) throw Error("the code is damaged");
    contents.text = FromBase64(code.substr(formatEnd + 1, check - formatEnd - 1));
    return contents;
}
