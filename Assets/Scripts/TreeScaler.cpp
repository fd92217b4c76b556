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
    // The plants of every floor swing at a few paces: each pace's sine is worked out once a
    // frame and shared by the plants that swing at it.
    struct Sine {
        std::uint32_t angle;
        float sine;
    };
    static Sine recent[4] = {{std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()), 0},
                             {std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()), 0},
                             {std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()), 0},
                             {std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()), 0}};
    static unsigned next = 0;
    float angle = static_cast<float>(Time::time) * speed;
    std::uint32_t bits = std::bit_cast<std::uint32_t>(angle);
    float sine = 0;
    bool known = false;
    for (const Sine& s : recent)
        if (s.angle == bits) {
            sine = s.sine;
            known = true;
            break;
        }
    if (!known) {
        sine = std::sin(angle);
        recent[next] = {bits, sine};
        next = (next + 1) % 4;
    }
    float factor = 1 + scaleAmountPercentage * sine;
    gameObject().localScale = initialScale * factor;
}
