#pragma once
// The local clock and the one date-time text pattern every stored moment uses:
// "MM/dd/yyyy HH:mm:ss" in local time, whole seconds, no zone.
// Tests replace the clock with a fixed moment they advance by hand.
#include <chrono>
#include <optional>
#include <string>

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Freezes the clock at `moment` (tests and the headless runner).
    static void Set(TimePoint moment);
    static void Advance(std::chrono::duration<double> seconds);
    // Back to the real clock.
    static void UseSystemClock();
    static bool IsFake();

    // Local date-time text of `moment`, truncated to whole seconds.
    static std::string ToText(TimePoint moment);
    static std::string NowText() { return ToText(Now()); }
    // The absolute moment of a local date-time text, resolved with the time-zone
    // rules of its own date. Nothing when the text is not in the pattern. The zone file is
    // looked up again at most once a second, as for ToText; a TZ set by hand counts at once.
    static std::optional<TimePoint> Parse(const std::string& text);
    // Whether Parse gives a moment for `text`: the answer without the time-zone rules (which
    // are looked up on disk each time) for the dates far inside what the clock can hold.
    static bool IsReadable(const std::string& text);
};
