#pragma once
// A player who looks in five times a day for five minutes (morning, lunch, afternoon, evening
// and night) and sleeps eight hours. At each visit it collects the welcome-back earnings
// (doubled by a video when one is offered) and then plays as the active player does: taps the
// stations without a manager, hires, buys floors, pays and opens the barriers, spends the
// rest on levels and watches every video offered.
#include "app/PlayerStrategy.h"

class CasualStrategy : public PlayerStrategy {
public:
    std::string Name() const override { return "casual"; }
    void Play(SimulatedPlayer& player, double untilSeconds) override;

    // Hours after waking (the start of the run) at which the day's visits begin.
    static constexpr double visitHours[] = {0, 5, 9, 12.5, 15.9};
    static constexpr double visitMinutes = 5;
};
