#pragma once
// The game's numeric rules in one place: every rounding is half to even, every
// double-to-int conversion saturates, and number texts are the shortest decimal
// form that reads back as the same value.
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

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

// Narrows a count to int, saturating at INT_MIN and INT_MAX.
inline int Saturate(long long x) { return static_cast<int>(x < INT_MIN ? INT_MIN : x > INT_MAX ? INT_MAX : x); }

// Shortest decimal text that reads back as the same double ("2", "1.5", "-12").
inline std::string ToText(double x) {
    if (x == 0) x = 0;  // no "-0"
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

inline std::string ToText(int x) { return std::to_string(x); }

}  // namespace Numbers
