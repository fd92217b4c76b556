#pragma once
// A player who plays as little as it can: works the stations by hand only until managers
// keep the line running by themselves (hiring each as soon as it is affordable), then puts
// the phone away and comes back every `awayHours` while awake (the first sixteen hours of
// each day from the start of the run; a return due in the night waits for the morning),
// collects the welcome-back earnings without a video, spends them (managers first, then
// floors, barriers and levels) for a minute and leaves again. While the game offers no hiring it plays ten-minute sessions by
// hand between its absences.
#include "app/PlayerStrategy.h"

class IdleStrategy : public PlayerStrategy {
public:
    explicit IdleStrategy(double awayHours = 2) : awayHours(awayHours) {}
    std::string Name() const override { return "idle"; }
    void Play(SimulatedPlayer& player, double untilSeconds) override;

    static constexpr double awakeHours = 16;

private:
    double awayHours;
};
