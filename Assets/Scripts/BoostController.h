#pragma once
// The multipliers of a station's active manager skill. The station's manager slot writes
// them while a skill runs; the station reads them where its work uses them. Neutral values
// (1, and no price reduction) mean no skill is active.
#include "platform/Component.h"

class BoostController : public Component {
public:
    int upgradeCostReduced = 0;      // percent off this station's upgrade prices
    float walkingSpeedBoost = 1;     // chefs and waiters: walking speed and walk animation
    float cookingSpeedBoost = 1;     // chefs: cooking rate and cooking animation
    float loadingSpeedBoost = 1;     // elevator and waiters: cash moved per second
    float loadExpansionBoost = 1;    // elevator and waiters: how much fits in one load
    float movementSpeedBoost = 1;    // elevator: cabin speed

    // Back to neutral: every speed factor 1, no price reduction.
    void Refresh();
};
