#include "Assets/Scripts/GameUtilities.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/SkeletonAnimation.h"

// ---- cash ----

namespace {

// The shortest digits that read back as `x`, always written out in full: 1e95 shows as
// "100000" and -8e5 as "-800000", never with an exponent, however large.
std::string FullDigits(double x) {
    std::string text = Numbers::ToText(x);  // "-d.ddde+XX" only where that is shorter
    std::size_t e = text.find('e');
    if (e == std::string::npos || !std::isfinite(x)) return text;
    std::string out;
    std::size_t first = 0;
    if (text[0] == '-') {
        out += '-';
        first = 1;
    }
    std::string digits;
    for (std::size_t i = first; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    std::string_view power(text.data() + e + 1, text.size() - e - 1);
    if (!power.empty() && power.front() == '+') power.remove_prefix(1);
    int exponent = 0;
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    // The digits stand for d.ddd x 10^exponent: the point goes after exponent + 1 of them.
    long point = exponent + 1L;
    long count = static_cast<long>(digits.size());
    if (point <= 0)
        out.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
    else if (point >= count)
        out.append(digits).append(static_cast<std::size_t>(point - count), '0');
    else
        out.append(digits, 0, static_cast<std::size_t>(point)).append(".").append(digits, static_cast<std::size_t>(point));
    return out;
}

// 1000 to the power 1, 2, ... as std::pow gives them, worked out once: every floor's cash label
// divides by them on every batch. The base is read at run time so that the compiler works none
// of them out in its own arithmetic, which may differ from the library's in the last bit.
const std::array<double, GameUtilities::Currencies::format.size()>& PowersOfThousand() {
    static const auto powers = [] {
        static volatile double thousand = 1000.0;
        double base = thousand;
        std::array<double, GameUtilities::Currencies::format.size()> p{};
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::pow(base, static_cast<double>(i + 1));
        return p;
    }();
    return powers;
}

}  // namespace

std::string GameUtilities::Currencies::Convert(double input) {
    // Negative amounts, however large, stay here too and are shown in full.
    if (input < 1000) return FullDigits(Numbers::Round(input));
    if (notation == Notation::Scientific && std::isfinite(input)) return Scientific(input);
    double a = input;
    const auto& powers = PowersOfThousand();
    for (int i = 0; i < static_cast<int>(format.size()); ++i) {
        a = input / powers[i];
        if (a < 1000) {
            // A quotient that rounds up to 1000 keeps the lower suffix ("1000K").
            double shown = a < 100 ? Numbers::Round(a, 1) : Numbers::Round(a);
            return Numbers::ToText(shown).append(format[i]);
        }
    }
    // Beyond the last suffix the quotient is shown as it is, in full.
    return FullDigits(a);
}

std::string GameUtilities::Currencies::Scientific(double input) {
    int exponent = static_cast<int>(std::floor(std::log10(input)));
    double mantissa = input / std::pow(10.0, exponent);
    // log10 may land a hair off at exact powers of ten.
    if (mantissa >= 10) mantissa /= 10, ++exponent;
    if (mantissa < 1) mantissa *= 10, --exponent;
    mantissa = Numbers::Round(mantissa, 2);
    if (mantissa >= 10) mantissa /= 10, ++exponent;  // 9.996e5 shows as 1e6
    return Numbers::ToText(mantissa) + "e" + std::to_string(exponent);
}

// ---- time ----

std::string GameUtilities::DateTime::Convert(int second) {
    int days = second / 86400;
    int hours = second % 86400 / 3600;
    int minutes = second % 3600 / 60;
    int seconds = second % 60;
    if (second >= 86400) return std::to_string(days) + "d" + (hours > 0 ? std::to_string(hours) + "h" : "");
    if (second % 86400 >= 3600) return std::to_string(hours) + "h" + (minutes > 0 ? std::to_string(minutes) + "m" : "");
    // Negative seconds land here too and show their remainder.
    if (second % 3600 < 60) return std::to_string(seconds) + "s";
    return std::to_string(minutes) + "m" + (seconds > 0 ? std::to_string(seconds) + "s" : "");
}

int GameUtilities::DateTime::Offline(const std::string& dateTime) {
    if (dateTime.empty()) return 0;
    auto moment = Clock::Parse(dateTime);
    if (!moment) {
        // A damaged stamp counts as no absence; say so once rather than every second.
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true))
            Log::Warning("unreadable date-time '" + dateTime + "' counted as no time away");
        return 0;
    }
    // In seconds of each moment on its own: the difference of two clock ticks can leave what a
    // tick count holds (a stamp of 1700). A clock behind the stamp is no absence at all, so a
    // clock held back neither pays nor stretches anything; a very long one saturates.
    double now = std::chrono::duration<double>(Clock::Now().time_since_epoch()).count();
    double then = std::chrono::duration<double>(moment->time_since_epoch()).count();
    double elapsed = Numbers::Round(now - then);
    return elapsed <= 0 ? 0 : Numbers::ToInt(elapsed);
}

std::string GameUtilities::DateTime::Stamp(const std::string& previous) {
    Clock::TimePoint now = Clock::Now();
    if (auto before = Clock::Parse(previous); before && *before > now) return previous;
    return Clock::ToText(now);
}

// ---- labels ----

std::string GameUtilities::String::stringBuilder;

void GameUtilities::String::ToText(Label* label, const std::string& content) {
    if (label) label->SetText(content);
}

void GameUtilities::String::ToText(Label* label, const char* content) {
    if (!label) return;
    stringBuilder.assign(content ? content : "");
    label->SetText(stringBuilder);
}

// ---- objects ----

void GameUtilities::Show(GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

void GameUtilities::ShowLevelUp(const std::vector<GameObject*>& badges, int affordable) {
    const int steps[3] = {1, 10, 50};
    for (std::size_t i = 0; i < badges.size() && i < 3; ++i) Show(badges[i], affordable >= steps[i]);
}

void GameUtilities::PlaceInCrew(GameObject& worker, int index, float depthStep) {
    if (index <= 0) return;
    const float k = static_cast<float>(index);
    for (auto& child : worker.Children()) {
        if (!child->hasRect) continue;
        bool figure = child->GetComponent<SkeletonAnimation>() != nullptr;
        child->rect.anchoredPosition.x += -24 * k;
        child->rect.anchoredPosition.y += figure ? -depthStep * k : 44 * k;
        if (figure) {
            // Nearer is larger, in step with how much lower it stands.
            float grow = 1 + 0.03f * (depthStep / 7) * k;
            child->localScale.x *= grow;
            child->localScale.y *= grow;
        }
    }
}
