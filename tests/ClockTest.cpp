// Every stored moment of a save is a local date-time text; the game measures absences by
// parsing them back, so the text and the parser must agree to the second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "platform/Clock.h"

using namespace std::chrono_literals;

namespace {

// Pins the clock's text form: whole seconds survive a round trip through ToText and Parse,
// near-miss texts are refused by both Parse and IsReadable, and spans stay true across summer-time
// changes. One test also steers the fake clock with Set and Advance. That fake state belongs to
// Clock and not to a test object, so TearDown switches back to the system clock after each test.
// TimeZone does the same for the process's TZ variable, within the scope that holds it.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::UseSystemClock(); }
};

// Puts the process in another time zone for one test and back afterwards.
class TimeZone {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change. A TZ that was not set leaves `saved` empty, which the destructor turns into
    // unsetenv rather than an empty zone name.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved = old;
        setenv("TZ", zone, 1);
        // The C library keeps the zone it read earlier; tzset makes it read TZ again.
        tzset();
    }
    ~TimeZone() {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved;
};

}  // namespace

TEST_F(ClockTest, TextAndMomentRoundTripToTheSecond) {
    for (const char* text : {"01/01/2000 00:00:00", "02/29/2024 23:59:59", "06/01/2026 12:00:00",
                             "12/31/2037 08:05:09"}) {
        SCOPED_TRACE(text);
        auto moment = Clock::Parse(text);
        ASSERT_TRUE(moment);
        EXPECT_EQ(Clock::ToText(*moment), text);
        EXPECT_EQ(Clock::ToText(*moment + 999ms), text);  // fractions are dropped, never rounded up
        EXPECT_EQ(Clock::Parse(Clock::ToText(*moment + 1s)), *moment + 1s);
    }
}

TEST_F(ClockTest, RejectsEveryTextItWouldNotWrite) {
    // The entries are std::string because one has a zero byte as its 19th character: it has the
    // right length, and a C string would end before that byte.
    const std::string rejected[] = {
        "",
        "6/01/2026 12:00:00",
        "06/1/2026 12:00:00",
        "06/01/26 12:00:00",
        "06/01/2026 12:00",
        "06/01/2026 12:00:00 ",
        " 06/01/2026 12:00:00",
        "06/01/2026 12:00:00.5",
        "06-01-2026 12:00:00",
        "06/01/2026T12:00:00",
        "+6/01/2026 12:00:00",
        "06/01/2026 12:00:0x",
        std::string("06/01/2026 12:00:0\0", 19),
        "00/01/2026 12:00:00",
        "13/01/2026 12:00:00",
        "06/00/2026 12:00:00",
        "06/31/2026 12:00:00",
        "02/29/2025 12:00:00",
        "02/29/2100 12:00:00",
        "06/01/2026 24:00:00",
        "06/01/2026 12:60:00",
        "06/01/2026 12:00:60",
        "06/01/9999 12:00:00",  // beyond what the clock's ticks can hold
    };
    for (const std::string& text : rejected) {
        EXPECT_FALSE(Clock::Parse(text)) << '"' << text << '"';
        EXPECT_FALSE(Clock::IsReadable(text)) << '"' << text << '"';
    }
}

// Readable says what Parse says, also at the edges of what the clock's ticks hold.
TEST_F(ClockTest, ReadableExactlyWhenParsed) {
    // The list holds no expected answers, only pairs of calls that must agree, on both sides of
    // each limit.
    for (const char* text : {"01/01/1600 00:00:00", "09/21/1677 12:00:00", "01/01/1678 00:00:00",
                             "06/01/1699 23:59:59", "01/01/1700 00:00:00", "06/01/2026 12:00:00",
                             "12/31/2200 23:59:59", "01/01/2201 00:00:00", "04/11/2262 23:47:16",
                             "01/01/2263 00:00:00", "02/29/2024 23:59:59", "02/29/2100 12:00:00"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Clock::IsReadable(text), Clock::Parse(text).has_value());
    }
}

TEST_F(ClockTest, FakeClockStandsStillUntilAdvanced) {
    auto start = *Clock::Parse("06/01/2026 12:00:00");
    Clock::Set(start);
    EXPECT_TRUE(Clock::IsFake());
    EXPECT_EQ(Clock::Now(), start);
    Clock::Advance(std::chrono::duration<double>(1.5));
    Clock::Advance(std::chrono::duration<double>(-0.25));
    EXPECT_EQ(Clock::Now(), start + 1250ms);
    EXPECT_EQ(Clock::NowText(), "06/01/2026 12:00:01");
    // A step that is not finite must leave the time as it was, here 1250 ms after the start.
    Clock::Advance(std::chrono::duration<double>(std::numeric_limits<double>::quiet_NaN()));
    Clock::Advance(std::chrono::duration<double>(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Clock::Now(), start + 1250ms);

    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::IsFake());
    auto gap = Clock::Now() - std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(gap), 1min);
}

TEST_F(ClockTest, SummerTimeChangesCostNoMeasuredTime) {
    // Without the database the C library would treat the zone as UTC, and both cases would measure
    // 7200 s.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "the time-zone database (tzdata) is not installed";
    TimeZone berlin("Europe/Berlin");
    struct Case {
        const char* before;
        const char* after;
        long long seconds;
    };
    // Clocks jump 02:00 -> 03:00 on 31 March 2024 and 03:00 -> 02:00 on 27 October 2024.
    for (const Case& c : {Case{"03/31/2024 01:30:00", "03/31/2024 03:30:00", 3600},
                          Case{"10/27/2024 01:30:00", "10/27/2024 03:30:00", 3 * 3600}}) {
        SCOPED_TRACE(c.before);
        auto before = Clock::Parse(c.before);
        auto after = Clock::Parse(c.after);
        ASSERT_TRUE(before && after);
        // The wall clock moves two hours in both cases, but 3600 s really pass in March and 10800
        // s in October.
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(*after - *before).count(), c.seconds);
        EXPECT_EQ(Clock::ToText(*before + std::chrono::seconds(c.seconds)), c.after);
    }
}

// A stamp read or written again (the game reads the same few every second, and stamps the
// same second many times) is still worked out in the zone in force: another zone chosen in
// between counts at once.
TEST_F(ClockTest, StampsReadAndWrittenAgainFollowTheZone) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "the time-zone database (tzdata) is not installed";
    const char* stamp = "06/01/2026 12:00:00";
    std::optional<Clock::TimePoint> utc, berlin;
    {
        TimeZone zone("UTC");
        utc = Clock::Parse(stamp);
        EXPECT_EQ(Clock::Parse(stamp), utc);
    }
    {
        TimeZone zone("Europe/Berlin");
        berlin = Clock::Parse(stamp);
        EXPECT_EQ(Clock::Parse(stamp), berlin);
    }
    ASSERT_TRUE(utc && berlin);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(*utc - *berlin).count(), 2);   // summer time
    {
        TimeZone zone("UTC");
        EXPECT_EQ(Clock::Parse(stamp), utc);
        EXPECT_EQ(Clock::ToText(*utc), stamp);
    }
    TimeZone zone("Europe/Berlin");
    EXPECT_EQ(Clock::ToText(*utc), "06/01/2026 14:00:00");
    EXPECT_EQ(Clock::ToText(*utc), "06/01/2026 14:00:00");
}
