#include "platform/Clock.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

// The fake clock is set by a test on one thread and read by the game on another now and
// then (the headless runner). Reading it and stepping it while it is fake (every frame of a
// simulation) take no lock; setting it, and freezing the real clock, happen under the lock.
std::mutex mutex;
std::atomic<bool> fake{false};
std::atomic<Clock::TimePoint::rep> fakeTicks{0};

Clock::TimePoint FakeNow() { return Clock::TimePoint(Clock::TimePoint::duration(fakeTicks.load(std::memory_order_acquire))); }

// Steps of more than about a century are no test's business, and a clock tick count holds
// only some 292 years either side of 1970.
constexpr double maxStepSeconds = 3.2e9;

Clock::TimePoint Saturated(Clock::TimePoint moment, Clock::TimePoint::duration step) {
    if (step.count() > 0 && moment > Clock::TimePoint::max() - step) return Clock::TimePoint::max();
    if (step.count() < 0 && moment < Clock::TimePoint::min() - step) return Clock::TimePoint::min();
    return moment + step;
}

// Whole seconds since 1970 that a TimePoint can hold.
bool Representable(std::time_t seconds) {
    auto limit = std::chrono::duration_cast<std::chrono::seconds>(Clock::TimePoint::max().time_since_epoch());
    return seconds < limit.count() && seconds > -limit.count();
}

constexpr std::size_t textLength = 19;  // "MM/dd/yyyy HH:mm:ss"

// Digits of `text` from `at`, `count` of them; -1 when any is not a digit.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool SeparatorsInPlace(const std::string& text) {
    return text[2] == '/' && text[5] == '/' && text[10] == ' ' && text[13] == ':' && text[16] == ':';
}

// How many times the zone rules have been asked again: a moment parsed before is parsed anew
// after that.
std::atomic<unsigned> zoneAsked{0};

// localtime_r need not notice a changed time zone by itself, and asking the zone rules again
// looks the zone file up on disk: the game writes stamps several times a game second, so the
// rules are asked at most once a second of real time (a zone change shows a second later).
void RefreshZone() {
    static std::atomic<bool> asked{false};
    static std::atomic<long long> askedAt{0};
    long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count();
    long long last = askedAt.load(std::memory_order_relaxed);
    if (asked.load(std::memory_order_relaxed) && now >= last && now - last < 1000) return;
    askedAt.store(now, std::memory_order_relaxed);
    asked.store(true, std::memory_order_relaxed);
    tzset();
    zoneAsked.fetch_add(1, std::memory_order_relaxed);
}

// The zone rules something was worked out under: how many times they had been asked then,
// and the TZ setting (unset, the machine's zone, is not set empty, UTC).
struct Zone {
    unsigned asked = 0;
    bool tzSet = false;
    std::string tz;

    // The rules in force now, asked again when they are due.
    static const char* Now(unsigned& asked) {
        RefreshZone();
        asked = zoneAsked.load(std::memory_order_relaxed);
        return std::getenv("TZ");
    }
    bool Is(unsigned nowAsked, const char* nowTz) const {
        return asked == nowAsked && tzSet == (nowTz != nullptr) && (!nowTz || tz == nowTz);
    }
    void Take(unsigned nowAsked, const char* nowTz) {
        asked = nowAsked;
        tzSet = nowTz != nullptr;
        tz = nowTz ? nowTz : "";
    }
};

}  // namespace

// ---- the clock ----

Clock::TimePoint Clock::Now() {
    return fake.load(std::memory_order_acquire) ? FakeNow() : std::chrono::system_clock::now();
}

void Clock::Set(TimePoint moment) {
    std::lock_guard lock(mutex);
    fakeTicks.store(moment.time_since_epoch().count(), std::memory_order_release);
    fake.store(true, std::memory_order_release);
}

void Clock::Advance(std::chrono::duration<double> seconds) {
    // A step the clock's ticks cannot hold is refused: converting it would be undefined behaviour.
    if (!(std::fabs(seconds.count()) < maxStepSeconds)) return;
    auto step = std::chrono::round<TimePoint::duration>(seconds);
    if (!fake.load(std::memory_order_acquire)) {
        // Advancing the real clock freezes it at its current moment first.
        std::lock_guard lock(mutex);
        if (!fake.load(std::memory_order_relaxed)) {
            fakeTicks.store(std::chrono::system_clock::now().time_since_epoch().count(), std::memory_order_release);
            fake.store(true, std::memory_order_release);
        }
    }
    TimePoint::rep ticks = fakeTicks.load(std::memory_order_relaxed);
    while (!fakeTicks.compare_exchange_weak(
        ticks, Saturated(TimePoint(TimePoint::duration(ticks)), step).time_since_epoch().count(),
        std::memory_order_acq_rel, std::memory_order_relaxed)) {
    }
}

void Clock::UseSystemClock() {
    std::lock_guard lock(mutex);
    fake.store(false, std::memory_order_release);
}

bool Clock::IsFake() { return fake.load(std::memory_order_acquire); }

// ---- the date-time text ----

namespace {
// The last second written, with the zone it was written in: the game stamps the same second
// several times (every part that looks at the date asks for now).
struct Written {
    bool known = false;
    std::time_t seconds = 0;
    Zone zone;
    std::string text;
};
thread_local Written written;
}  // namespace

std::string Clock::ToText(TimePoint moment) {
    // floor, not the truncation of to_time_t, so moments before 1970 keep their own second.
    std::time_t seconds = std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count();
    unsigned asked;
    const char* tz = Zone::Now(asked);
    if (written.known && written.seconds == seconds && written.zone.Is(asked, tz)) return written.text;
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    written.known = true;
    written.seconds = seconds;
    written.zone.Take(asked, tz);
    written.text = text;
    return written.text;
}

namespace {

struct Fields {
    int month, day, year, hour, minute, second;
};

// The fields of a text in the pattern with a real date and time; nothing otherwise.
std::optional<Fields> ReadFields(const std::string& text) {
    if (text.size() != textLength || !SeparatorsInPlace(text)) return std::nullopt;
    Fields f{Digits(text, 0, 2), Digits(text, 3, 2), Digits(text, 6, 4),
             Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    if (f.month < 1 || f.month > 12 || f.year < 0 || f.hour < 0 || f.hour > 23 || f.minute < 0 ||
        f.minute > 59 || f.second < 0 || f.second > 59)
        return std::nullopt;
    if (f.day < 1 || f.day > DaysInMonth(f.year, f.month)) return std::nullopt;
    return f;
}

}  // namespace

bool Clock::IsReadable(const std::string& text) {
    auto fields = ReadFields(text);
    if (!fields) return false;
    // The clock's ticks hold 1678 to 2262; a time zone moves a moment by less than a day.
    if (fields->year >= 1700 && fields->year <= 2200) return true;
    return Parse(text).has_value();
}

namespace {

// mktime asks the zone rules on disk each time, and the game reads the same few stored stamps
// again and again (the free gift's and the last video's, every second), so the last moments
// parsed are kept: each with the zone rules it was resolved under, and with the TZ setting
// then, so a zone chosen by hand is taken at once.
struct Parsed {
    bool used = false;
    Zone zone;
    std::string text;
    std::optional<Clock::TimePoint> moment;
};
thread_local std::array<Parsed, 4> parsed;
thread_local std::size_t nextParsed = 0;

std::optional<Clock::TimePoint> Resolve(const Fields& fields) {
    auto [month, day, year, hour, minute, second] = fields;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // the zone rules of that date decide, so a summer-time change costs no hour
    local.tm_wday = -1;   // mktime fills it on success; -1 is also a valid result, so this tells them apart
    std::time_t seconds = std::mktime(&local);
    if (local.tm_wday == -1 || !Representable(seconds)) return std::nullopt;
    return Clock::TimePoint(std::chrono::seconds(seconds));
}

}  // namespace

std::optional<Clock::TimePoint> Clock::Parse(const std::string& text) {
    auto fields = ReadFields(text);
    if (!fields) return std::nullopt;
    unsigned asked;
    const char* tz = Zone::Now(asked);
    for (const Parsed& p : parsed)
        if (p.used && p.text == text && p.zone.Is(asked, tz)) return p.moment;
    Parsed& p = parsed[nextParsed];
    nextParsed = (nextParsed + 1) % parsed.size();
    p.used = true;
    p.zone.Take(asked, tz);
    p.text = text;
    p.moment = Resolve(*fields);
    return p.moment;
}
