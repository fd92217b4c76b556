#pragma once
// The game's shared uniform random source. Tests seed it for repeatable draws.
#include <cstdint>

class Random {
public:
    // Uniform integer with min <= result < maxExclusive; min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float with min <= result <= max.
    static float Range(float min, float max);
    static void Seed(std::uint32_t seed);
};
