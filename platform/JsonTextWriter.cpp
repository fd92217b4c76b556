/*
 * Appends tokens to the caller's string, with one flag deciding the commas at every depth. Opening
 * a bracket or writing a key clears it; a finished value or a closed bracket sets it, since the
 * closed container is itself a value of its parent. The caller must pair the brackets and follow
 * each key with one value.
 */
#include "platform/JsonTextWriter.h"

#include <array>
#include <charconv>
#include <cstring>

void JsonTextWriter::Separate() {
    // In {"a":1,"b":2}, a and 1 find the flag clear, b finds it set by 1.
    if (needComma) out += ',';
    needComma = true;
}

void JsonTextWriter::Open(char bracket) {
    Separate();
    out += bracket;
    needComma = false;
}

void JsonTextWriter::Close(char bracket) {
    out += bracket;
    needComma = true;
}

void JsonTextWriter::Key(const char* name) {
    Separate();
    Quoted(name, std::strlen(name));
    out += ':';
    needComma = false;
}

void JsonTextWriter::Bool(bool value) {
    Separate();
    out += value ? "true" : "false";
}

void JsonTextWriter::Integer(long long value) {
    Separate();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits;
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

void JsonTextWriter::Unsigned(unsigned long long value) {
    Separate();
    std::array<char, 24> digits;
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

void JsonTextWriter::Number(double value) {
    Separate();
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The library's own shortest round-trip digits, in the buffer size its writer uses.
    std::array<char, 64> digits;
    // This conversion needs a finite value, hence the test above.
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

void JsonTextWriter::Text(const std::string& value) {
    Separate();
    Quoted(value.data(), value.size());
}

void JsonTextWriter::Value(const nlohmann::ordered_json& value) {
    Separate();
    out += value.dump();
}

void JsonTextWriter::Quoted(const char* text, std::size_t size) {
    // Printable ASCII other than the quote and the backslash stands as it is; anything else
    // (escapes, control characters, UTF-8 and its checks) goes through the library's writer.
    for (std::size_t i = 0; i < size; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            // Nothing of the text has been appended yet, so the library writes it whole; dump()
            // throws on invalid UTF-8.
            out += nlohmann::ordered_json(std::string(text, size)).dump();
            return;
        }
    }
    out += '"';
    out.append(text, size);
    out += '"';
}
