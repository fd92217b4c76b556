#include "app/IdleStrategy.h"

#include <algorithm>
#include <cmath>

#include "app/ActiveStrategy.h"
#include "app/SimulatedPlayer.h"

void IdleStrategy::Play(SimulatedPlayer& player, double untilSeconds) {
    constexpr double day = 24 * 3600;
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
        // A return that would fall in the night waits for the morning.
        double back = player.elapsed() + awayHours * 3600;
        double morning = std::ceil(player.elapsed() / day) * day;
        if (back - (morning - day) > awakeHours * 3600) back = std::max(back, morning);
        player.Away(std::min(back - player.elapsed(), left));
        // The welcome-back panel opens on the first frame back: collect, and let the coins
        // land (the last absence too, though the run ends with it).
        player.Play(0.5);
        player.ClearScreen(false);
        player.Play(3);
    }
}
