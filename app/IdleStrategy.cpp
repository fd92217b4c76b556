#include "app/IdleStrategy.h"

#include <algorithm>

#include "app/ActiveStrategy.h"
#include "app/SimulatedPlayer.h"

void IdleStrategy::Play(SimulatedPlayer& player, double untilSeconds) {
    double nextHire = 0, nextVideos = 0;
    // Getting started: by hand until the managers run the line.
    while (player.elapsed() < untilSeconds && player.IdleIncome() <= 0 && player.HiringAvailable())
        ActiveStrategy::Turn(player, true, false, nextHire, nextVideos);
    while (player.elapsed() < untilSeconds) {
        bool handsOff = player.IdleIncome() > 0;
        double session = player.elapsed() + (handsOff ? 60 : 600);
        while (player.elapsed() < std::min(session, untilSeconds)) {
            nextHire = std::min(nextHire, player.elapsed());
            ActiveStrategy::Turn(player, !handsOff, false, nextHire, nextVideos);
        }
        double left = untilSeconds - player.elapsed();
        if (left <= 0) break;
        player.Away(std::min(awayHours * 3600, left));
        // The welcome-back panel opens on the first frame back: collect, and let the coins
        // land (the last absence too, though the run ends with it).
        player.Play(0.5);
        player.ClearScreen(false);
        player.Play(3);
    }
}
