#pragma once
// The browser's clipboard for the game's save codes. The browser answers later (a promise),
// so each question waits under a number until the page answers it on the main loop. Where the
// browser refuses (no permission, a page not served securely), the page shows a box with the
// code to copy by hand, or one to paste a code into.
#include <functional>
#include <optional>
#include <string>

class WebClipboard {
public:
    WebClipboard() = delete;

    static void Copy(const std::string& text, std::function<void(bool copied)> done);
    static void Paste(std::function<void(std::optional<std::string> text)> done);
    // The page's answer to question `id`: 1 done (with the text pasted), 0 refused, 2 given up
    // by the player (the question is dropped unanswered).
    static void Answer(int id, int status, const std::string& text);
};
