#pragma once
// A saved game as a code the player can copy, keep and paste back:
// "CHEF-<format>-<the save's text in base64>-<CRC-32 of what comes before, 8 hex digits>".
// Spaces and line breaks inside a pasted code are ignored.
#include <stdexcept>
#include <string>

class SaveCode {
public:
    SaveCode() = delete;

    // A code that is not one: what() says why, in words for the player.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Contents {
        int format = 0;       // the save format the text was written in
        std::string text;     // the saved game's text
    };

    static std::string Encode(const std::string& saveText, int format);
    // Reads a code back; throws Error when it is damaged or is no save code at all.
    static Contents Decode(const std::string& code);

    static std::string Base64(const std::string& bytes);
    static std::string FromBase64(const std::string& text);   // throws Error on a letter outside it
    static unsigned Crc32(const std::string& bytes);
};
