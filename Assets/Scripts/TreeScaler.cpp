#include "Assets/Scripts/TreeScaler.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

void TreeScaler::Bind(FieldBinder& b) {
    b("scaleAmountPercentage", scaleAmountPercentage);
    b("speed", speed);
}

void TreeScaler::Start() { initialScale = gameObject().localScale; }

void TreeScaler::Update() {
    // The plants of every floor swing at one pace: they share the sine of a frame.
    static float lastAngle = std::numeric_limits<float>::quiet_NaN();
    static float lastSine = 0;
    float angle = static_cast<float>(Time::time) * speed;
    if (std::bit_cast<std::uint32_t>(angle) != std::bit_cast<std::uint32_t>(lastAngle)) {
        lastSine = std::sin(angle);
        lastAngle = angle;
    }
    float factor = 1 + scaleAmountPercentage * lastSine;
    gameObject().localScale = initialScale * factor;
}
