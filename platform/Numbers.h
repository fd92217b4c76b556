#pragma once
// The game's numeric rules in one place: every rounding is half to even, every
// double-to-int conversion saturates, and number texts are the shortest decimal
// form that reads back as the same value.
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#ifdef __EMSCRIPTEN__
// The web toolchain's library has no floating-point to_chars; {fmt} gives the same shortest digits.
#define FMT_HEADER_ONLY
#include <fmt/format.h>
#endif

namespace Numbers {

// Nearest whole number, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double Round(double x) { return std::nearbyint(x); }

// Rounds to `decimals` places, ties to even, by scaling: x * 10^d, round, / 10^d.
inline double Round(double x, int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    return std::nearbyint(x * scale) / scale;
}

// Truncates toward zero. Positive infinity and NaN give INT_MIN (as the target
// platform's conversion does); other out-of-range values saturate.
inline int ToInt(double x) {
    if (std::isnan(x) || x == INFINITY) return INT_MIN;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);
}

// An amount that would be infinite stops at the largest finite double of its sign, so a sum
// or product of finite amounts stays finite (and so can be saved and read again).
inline double Capped(double x) { return std::isinf(x) ? std::copysign(1.7976931348623157e308, x) : x; }

// A sum of integer counts that stops at the type's bounds instead of overflowing.
template <class I>
inline I AddSaturating(I a, I b) {
    I sum{};
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
    return sum;
}

// Narrows a count to int, saturating at INT_MIN and INT_MAX.
inline int Saturate(long long x) { return static_cast<int>(x < INT_MIN ? INT_MIN : x > INT_MAX ? INT_MAX : x); }

// The shortest text of a number given as its shortest digits in any form ("1.5e+07",
// "0.0015", "120"), laid out as the standard library's shortest form does: fixed notation
// unless scientific is strictly shorter ("1e+16", but "100000" and "0.0001").
inline std::string ShortestLayout(std::string_view written) {
    bool negative = !written.empty() && written[0] == '-';
    if (negative) written.remove_prefix(1);
    int exponent = 0;
    if (auto e = written.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view power = written.substr(e + 1);
        bool down = !power.empty() && power[0] == '-';
        if (!power.empty() && (power[0] == '-' || power[0] == '+')) power.remove_prefix(1);
        for (char c : power) exponent = exponent * 10 + (c - '0');
        if (down) exponent = -exponent;
        written = written.substr(0, e);
    }
    // The value is 0.digits x 10^point.
    std::string digits;
    int point = static_cast<int>(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '.') point = static_cast<int>(i);
        else digits += written[i];
    }
    point += exponent;
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    point -= static_cast<int>(lead);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits == "0") return "0";
    int n = static_cast<int>(digits.size());
    std::string fixed;
    if (point <= 0) fixed = "0." + std::string(-point, '0') + digits;
    else if (point >= n) fixed = digits + std::string(point - n, '0');
    else fixed = digits.substr(0, point) + "." + digits.substr(point);
    int power = point - 1;
    std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + (power < 0 ? "e-" : "e+") +
                             (std::abs(power) < 10 ? "0" : "") + std::to_string(std::abs(power));
    std::string text = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? "-" + text : text;
}

// The standard shortest text of `x` from its shortest digits (in any written form). Where
// fixed notation wins for a whole number beyond 2^53, the standard form writes its exact
// digits rather than the shortest ones followed by zeros.
inline std::string ShortestText(double x, std::string_view shortestDigits) {
    std::string text = ShortestLayout(shortestDigits);
    if (std::fabs(x) >= 9007199254740992.0 && text.find_first_of(".e") == std::string::npos) {
        unsigned __int128 whole = static_cast<unsigned __int128>(std::fabs(x));   // below 1e23 here
        std::string digits;
        for (; whole > 0; whole /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        text = (x < 0 ? "-" : "") + digits;
    }
    return text;
}

// Shortest decimal text that reads back as the same double ("2", "1.5", "-12").
inline std::string ToText(double x) {
    if (x == 0) x = 0;  // no "-0"
#ifdef __EMSCRIPTEN__
    if (!std::isfinite(x)) return std::isnan(x) ? "nan" : x < 0 ? "-inf" : "inf";
    return ShortestText(x, fmt::format("{}", x));
#else
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
#endif
}

inline std::string ToText(int x) { return std::to_string(x); }

}  // namespace Numbers
