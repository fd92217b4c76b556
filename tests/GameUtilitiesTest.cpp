// The texts the player reads everywhere: short cash amounts, compact durations, time away,
// and labels written through the shared buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Assets/Scripts/GameUtilities.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "tests/LogCapture.h"

namespace {

struct CashCase {
    double amount;
    const char* text;
};

TEST(Currencies, ShortNotation) {
    const CashCase cases[] = {
        {0, "0"},
        {999, "999"},
        {999.5, "1000"},        // ties to even below a thousand too
        {998.5, "998"},
        {12.4, "12"},
        {-12.4, "-12"},
        {-2.5, "-2"},
        {-1000, "-1000"},       // negative amounts never take a suffix
        {-123456, "-123456"},
        {1000, "1K"},
        {1500, "1.5K"},
        {2000, "2K"},           // no ".0"
        {1250, "1.2K"},         // one decimal, ties to even
        {1350, "1.4K"},
        {12345, "12.3K"},
        {99950, "100K"},        // 99.95 rounds up to 100.0
        {100000, "100K"},
        {100500, "100K"},       // whole numbers from 100 on, ties to even
        {101500, "102K"},
        {123456, "123K"},
        {999999, "1000K"},      // a quotient rounding to 1000 keeps the lower suffix
        {1000000, "1M"},
        {2500000, "2.5M"},
        {7.25e9, "7.2B"},
        {3e12, "3T"},
        {2.5e15, "2.5aa"},
        {4.2e18, "4.2ab"},
        {3e90, "3az"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtilities::Currencies::Convert(c.amount), c.text) << "amount " << Numbers::ToText(c.amount);
}

// Every power of a thousand the notation knows, and beyond, in both signs: positive amounts
// take the suffix of their thousands, negative ones and the quotient past "az" show every
// digit and never an exponent ("1e+05").
TEST(Currencies, EveryMagnitudeInBothSigns) {
    const auto& format = GameUtilities::Currencies::format;
    std::vector<std::pair<std::string, std::string>> cases = {
        // amount (as written), text
        {"-1", "-1"},
        {"-999.5", "-1000"},
        {"-100000", "-100000"},
        {"-800000", "-800000"},
        {"-123456789", "-123456789"},
        {"-2.5e15", "-2500000000000000"},
        {"-1e300", "-1" + std::string(300, '0')},
        {"5e93", "5000"},
        {"2e93", "2000.0000000000002"},  // unrounded
        {"2.5e94", "25000"},
        {"1e95", "100000"},
        {"1e100", "10000000000"},
        {"-1e100", "-1" + std::string(100, '0')},
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        std::string power = "e" + std::to_string(3 * (i + 1));
        std::string suffix(format[i]);
        cases.push_back({"1.5" + power, "1.5" + suffix});
        cases.push_back({"2.5" + power, "2.5" + suffix});
        cases.push_back({"123" + power, "123" + suffix});
        cases.push_back({"-1" + power, "-1" + std::string(3 * (i + 1), '0')});
        cases.push_back({"-4.75" + power, "-475" + std::string(3 * (i + 1) - 2, '0')});
    }
    for (const auto& [amount, text] : cases) {
        std::string shown = GameUtilities::Currencies::Convert(std::stod(amount));
        EXPECT_EQ(shown, text) << "amount " << amount;
    }
}

TEST(Currencies, BeyondTheLastSuffixTheQuotientShowsUnrounded) {
    for (double amount : {2e93, 5.123456e95}) {
        std::string text = GameUtilities::Currencies::Convert(amount);
        EXPECT_EQ(text, Numbers::ToText(amount / std::pow(1000.0, 30)));
        EXPECT_EQ(text.find_first_of("KMBTa"), std::string::npos) << text;
    }
}

TEST(Currencies, SuffixTable) {
    const auto& format = GameUtilities::Currencies::format;
    ASSERT_EQ(format.size(), 30u);
    EXPECT_EQ(format[0], "K");
    EXPECT_EQ(format[3], "T");
    EXPECT_EQ(format[4], "aa");
    EXPECT_EQ(format[5], "ab");
    EXPECT_EQ(format[29], "az");
}

struct DurationCase {
    int seconds;
    const char* text;
};

TEST(DateTime, CompactDurations) {
    const DurationCase cases[] = {
        {100000, "1d3h"}, {86400, "1d"},   {172800, "2d"},     {90061, "1d1h"},  // minutes drop once days show
        {86399, "23h59m"}, {7322, "2h2m"}, {3600, "1h"},       {3601, "1h"},     // seconds drop once hours show
        {125, "2m5s"},     {120, "2m"},    {61, "1m1s"},       {60, "1m"},
        {59, "59s"},       {1, "1s"},      {0, "0s"},          {-75, "-15s"},    // a negative count shows its remainder
        {INT_MAX, "24855d3h"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtilities::DateTime::Convert(c.seconds), c.text) << c.seconds << " s";
}

// Freezes the clock for one test and gives the real one back afterwards.
class Offline : public ::testing::Test {
protected:
    void SetUp() override { now = *Clock::Parse("03/15/2024 12:00:00"); }
    void TearDown() override { Clock::UseSystemClock(); }
    void SetNow(std::chrono::duration<double> offset) {
        Clock::Set(now + std::chrono::duration_cast<Clock::TimePoint::duration>(offset));
    }
    Clock::TimePoint now;
};

TEST_F(Offline, EmptyStampIsNoTimeAway) {
    SetNow(std::chrono::seconds(0));
    EXPECT_EQ(GameUtilities::DateTime::Offline(""), 0);
}

TEST_F(Offline, SecondsSinceTheStamp) {
    SetNow(std::chrono::seconds(0));
    EXPECT_EQ(GameUtilities::DateTime::Offline("03/15/2024 11:58:30"), 90);
    EXPECT_EQ(GameUtilities::DateTime::Offline("03/14/2024 12:00:00"), 86400);
    EXPECT_EQ(GameUtilities::DateTime::Offline(Clock::NowText()), 0);
}

// The clock behind the stamp is no absence: nothing pays or stretches for it.
TEST_F(Offline, StampInTheFutureIsNoAbsence) {
    SetNow(std::chrono::seconds(0));
    EXPECT_EQ(GameUtilities::DateTime::Offline("03/15/2024 12:05:00"), 0);
}

TEST_F(Offline, FractionRoundsHalfToEven) {
    SetNow(std::chrono::milliseconds(2500));
    EXPECT_EQ(GameUtilities::DateTime::Offline("03/15/2024 12:00:00"), 2);
    SetNow(std::chrono::milliseconds(3500));
    EXPECT_EQ(GameUtilities::DateTime::Offline("03/15/2024 12:00:00"), 4);
    SetNow(std::chrono::milliseconds(3600));
    EXPECT_EQ(GameUtilities::DateTime::Offline("03/15/2024 12:00:00"), 4);
}

TEST_F(Offline, AbsencesBeyondTheIntRangeSaturate) {
    SetNow(std::chrono::seconds(0));
    EXPECT_EQ(GameUtilities::DateTime::Offline("01/01/1900 00:00:00"), INT_MAX);
    // Further back than a clock tick count reaches from now: no overflow on the way.
    EXPECT_EQ(GameUtilities::DateTime::Offline("01/01/1700 00:00:00"), INT_MAX);
    EXPECT_EQ(GameUtilities::DateTime::Offline("09/22/1678 00:00:00"), INT_MAX);
    EXPECT_EQ(GameUtilities::DateTime::Offline("01/01/2200 00:00:00"), 0);
}

TEST_F(Offline, UnreadableStampCountsAsNoTimeAwayAndWarnsAtMostOnce) {
    SetNow(std::chrono::seconds(0));
    LogCapture log;
    EXPECT_EQ(GameUtilities::DateTime::Offline("yesterday"), 0);
    EXPECT_EQ(GameUtilities::DateTime::Offline("15/03/2024 12:00:00"), 0);  // day and month swapped
    EXPECT_EQ(GameUtilities::DateTime::Offline("03/15/2024 12:00"), 0);
    EXPECT_LE(log.Count("warning"), 1) << log.All();
}

TEST(String, ToTextReplacesTheLabelText) {
    Label label;
    GameUtilities::String::ToText(&label, std::string("Level 3"));
    EXPECT_EQ(label.text(), "Level 3");
    // The shared buffer is empty again after each call: nothing carries over.
    GameUtilities::String::ToText(&label, std::string("2m5s"));
    EXPECT_EQ(label.text(), "2m5s");
    GameUtilities::String::ToText(&label, "x6");
    EXPECT_EQ(label.text(), "x6");
    GameUtilities::String::ToText(&label, static_cast<const char*>(nullptr));
    EXPECT_EQ(label.text(), "");
    GameUtilities::String::ToText(nullptr, "ignored");
    GameUtilities::String::ToText(&label, "after");
    EXPECT_EQ(label.text(), "after");
}

}  // namespace
