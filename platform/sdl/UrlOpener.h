#pragma once
// Opens a web address with the desktop's usual opener (xdg-open), started directly with the
// address as its one argument: no shell ever reads the address. Only http and https
// addresses are opened, and only such as cannot pass for an option of the opener.
//
// A browser is not started as root. A game run through sudo hands the address to the
// desktop of the user who ran sudo (SUDO_UID); a game that is plainly root opens nothing and
// says so.
#include <string>

class UrlOpener {
public:
    // Whether `url` is an address this opener hands on (http:// or https://, no spaces or
    // control characters).
    static bool Acceptable(const std::string& url);
    // Starts the opener for `url` and returns once it runs (it is not waited for). False,
    // with the reason in `why`, when the address is refused, the opener is missing or cannot
    // start, or the game runs as root with no user to hand the address to.
    static bool Open(const std::string& url, std::string& why);
    // The opener's program name, looked up on PATH ("xdg-open").
    static inline std::string program = "xdg-open";
};
