#include "app/ActiveStrategy.h"

#include "app/SimulatedPlayer.h"

namespace {
constexpr double turn = 0.5;          // seconds between two looks at the screen
constexpr double savingHorizon = 120; // seconds of income worth waiting for a floor or a fee
}  // namespace

void ActiveStrategy::Spend(SimulatedPlayer& player, double rate, bool videos) {
    player.TendBarrier(videos);
    while (player.BuyFloor()) {
    }
    double goal = player.NextGoal();
    if (goal > 0 && player.Cash() < goal && player.Cash() + rate * savingHorizon >= goal) return;
    for (int purchase = 0; purchase < 50 && player.BuyCheapestUsefulUpgrade(); ++purchase) {
    }
}

void ActiveStrategy::Turn(SimulatedPlayer& player, bool tap, bool videos, double& nextHire, double& nextVideos) {
    if (player.ClearScreen(videos)) {
        player.Play(turn);
        return;
    }
    if (player.elapsed() >= nextHire) {
        player.HireManagers();
        player.ActivateManagers();
        nextHire = player.elapsed() + 10;
    }
    if (videos && player.elapsed() >= nextVideos) {
        player.WatchOfferedVideos();
        nextVideos = player.elapsed() + 60;
    }
    // the income of the last minute, as the cash counter shows it rising
    double rate = player.RecentIncome();
    Spend(player, rate, videos);
    if (tap) player.WorkStations();
    player.Play(turn);
}

void ActiveStrategy::Play(SimulatedPlayer& player, double untilSeconds) {
    double nextHire = 0, nextVideos = 0;
    while (player.elapsed() < untilSeconds) Turn(player, true, true, nextHire, nextVideos);
}
