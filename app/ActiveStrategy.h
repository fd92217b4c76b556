#pragma once
// A player who never puts the phone down: every half second taps Cook, Send and Serve where
// they stand idle, buys floors, hires managers, pays and opens the barriers, watches every
// video offered (the barrier's, the boost's, the shop's, the doubled welcome-back) and spends
// the rest on the cheapest level of the station that holds the line back, saving instead
// when the next floor or barrier fee is only a couple of minutes of income away.
#include "app/PlayerStrategy.h"

class ActiveStrategy : public PlayerStrategy {
public:
    std::string Name() const override { return "active"; }
    void Play(SimulatedPlayer& player, double untilSeconds) override;

    // One half-second turn of play: look, press, let the time pass. `tap`: works the
    // stations by hand; `videos`: watches what is offered.
    static void Turn(SimulatedPlayer& player, bool tap, bool videos, double& nextHire, double& nextVideos);
    // Spends on floors, the barrier and levels as described above; `rate` is the income per
    // second the player counts on.
    static void Spend(SimulatedPlayer& player, double rate, bool videos);
};
