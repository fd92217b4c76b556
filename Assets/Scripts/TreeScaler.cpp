#include "Assets/Scripts/TreeScaler.h"

#include <cmath>
#include <cstring>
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
    // compared bit for bit: the first frame's NaN never matches
    if (std::memcmp(&angle, &lastAngle, sizeof angle) != 0) {
        lastSine = std::sin(angle);
        lastAngle = angle;
    }
    float factor = 1 + scaleAmountPercentage * lastSine;
    gameObject().localScale = initialScale * factor;
}
