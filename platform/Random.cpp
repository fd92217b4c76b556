#include "platform/Random.h"

#include <cmath>
#include <random>
#include <utility>

namespace {

// One generator for the whole game, drawn from on the main thread only.
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return min;
    if (max < min) std::swap(min, max);
    // Both ends must be reachable, which the standard real distributions do not promise:
    // scale one 32-bit draw onto [0, 1] including 1, in double so no float step is lost.
    double unit = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
    double value = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * unit;
    float result = static_cast<float>(value);
    return result < min ? min : (result > max ? max : result);
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }
