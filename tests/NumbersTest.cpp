// The shortest number text has to come out the same on every build: the web build lays out
// the digits {fmt} gives, the desktop uses the standard library. Both go through one layout.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

#include "platform/Numbers.h"

namespace {
std::string Standard(double x, std::chars_format format) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x, format);
    return std::string(buffer, result.ptr);
}
std::string Standard(double x) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}
}  // namespace

TEST(ShortestText, LayoutOfAnyWrittenFormMatchesTheStandardShortestForm) {
    std::vector<double> values = {1, -1, 0.5, 100000, 1e5 + 1, 1e15, 1e16, 1.5e16, 123456789012345680.0, 0.001, 0.0001,
                                  0.00015, 1e-5, 1.25e-7, 5e-324, 1.7976931348623157e308, 2.5, 1234.5678, 1e21, 1e22,
                                  -800000, 72000, 0.1, 1.0 / 3};
    std::mt19937_64 bits(20261224);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t b = bits();
        double x;
        std::memcpy(&x, &b, sizeof x);
        if (std::isfinite(x) && x != 0) values.push_back(x);
        values.push_back(static_cast<double>(static_cast<long long>(b >> 20)) / 1000);   // amounts as the game has them
    }
    for (double x : values) {
        std::string expected = Standard(x);
        ASSERT_EQ(Numbers::ShortestText(x, Standard(x, std::chars_format::scientific)), expected) << x;
        ASSERT_EQ(Numbers::ShortestText(x, expected), expected) << x;
    }
}
