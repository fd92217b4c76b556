// Offline earnings as the player meets them: coming back after a while to a popup with the
// restaurant's idle income for the time away, collecting it once or doubled after a video.
#include <gtest/gtest.h>

#include "Assets/Scripts/GameUtilities.h"
#include "tests/RewardsGame.h"

using namespace RewardsGame;

namespace {
const std::string collect = std::string(offlineWindow) + "/Collect";
const std::string doubleIt = std::string(offlineWindow) + "/Double";
}  // namespace

// 10 per second, paid times 2, from 60 s up to 2 h; every absence through a restart.
TEST(OfflineEarnings, TheTimeAwayIsPaidUpToItsLimit) {
    struct Case {
        double away;
        bool popup;
        double earnings;
        const char* awayText;
    };
    for (Case c : {Case{600, true, 10 * 600 * 2, "You were away for 10m"},
                   Case{3 * 3600, true, 10 * 7200 * 2, "You were away for 3h (2h paid)"},
                   Case{59, false, 0, ""},
                   Case{-600, false, 0, ""}}) {   // a stamp in the future: the clock was set back
        SCOPED_TRACE(c.away);
        Configuration tuning = Tuning();
        EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
        EXPECT_FALSE(Shown(*g.game, offline));   // no time away yet
        g.game->Restart(c.away);
        ASSERT_EQ(Shown(*g.game, offline), c.popup);
        if (!c.popup) {
            EXPECT_EQ(Offline(*g.game).offlineCashGain, 0);
            continue;
        }
        EXPECT_EQ(Offline(*g.game).offlineCashGain, c.earnings);
        EXPECT_EQ(g.game->Text(std::string(offlineWindow) + "/Earnings"), GameUtilities::Currencies::Convert(c.earnings));
        EXPECT_EQ(g.game->Text(doubleIt + "/Amount"), GameUtilities::Currencies::Convert(2 * c.earnings));
        EXPECT_EQ(g.game->Text(std::string(offlineWindow) + "/Away"), c.awayText);
        EXPECT_EQ(g.game->Text(std::string(offlineWindow) + "/Rate"), "10/s");
    }
}

TEST(OfflineEarnings, NoIdleIncomeNoPopup) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 0, 0), EconomyGame::QuickAds(), tuning);
    g.game->Restart(3600);
    EXPECT_FALSE(Shown(*g.game, offline));
}

// Item x3 and the video boost (x2) still running after 600 s away, with the x2 offline factor.
TEST(OfflineEarnings, RunningBoostsMultiplyTheEarnings) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0, "[]",
                       R"({"boostRemaining": 5000, "boosts": [{"duration": 5000, "effective": 3, "remaining": 5000}]})"),
                  EconomyGame::QuickAds(), tuning);
    g.game->Restart(600);
    ASSERT_TRUE(Shown(*g.game, offline));
    EXPECT_EQ(Offline(*g.game).offlineCashGain, 72000);
    EXPECT_EQ(g.game->Text(std::string(offlineWindow) + "/Earnings"), "72K");
    EXPECT_EQ(g.game->Text(doubleIt + "/Amount"), "144K");
}

// The boosts are caught up before the earnings are counted: the video boost (300 s left)
// ended while the player was away and multiplies none of it; the x3 item still runs. The
// same at a restart and on a return from the background.
TEST(OfflineEarnings, ABoostThatRanOutWhileAwayMultipliesNothing) {
    const std::string boosts =
        R"({"boostRemaining": 300, "boosts": [{"duration": 5000, "effective": 3, "remaining": 5000}]})";
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restart" : "background");
        Configuration tuning = Tuning();
        EconomyGame g(Save(tuning, 10, 0, "[]", boosts), EconomyGame::QuickAds(), tuning);
        if (restart) g.game->Restart(600);
        else g.game->Background(600);
        ASSERT_TRUE(Shown(*g.game, offline));
        EXPECT_EQ(g.boostData().boostRemaining, 0);
        EXPECT_EQ(Offline(*g.game).offlineCashGain, 10 * 600 * 2 * 3);
    }
}

TEST(OfflineEarnings, CollectPaysOnceThroughTheCoinsAndIsSavedWhenTheyHaveLanded) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    g.game->Restart(600);
    const double before = Data().cash;
    g.game->Press(collect);
    EXPECT_FALSE(Shown(*g.game, offline));
    EXPECT_EQ(Offline(*g.game).offlineCashGain, 0);
    EXPECT_EQ(Data().cash, before);   // the coins credit, on arrival
    // A late reward for doubling, or a second collect, finds nothing waiting.
    g.ads().currentType = AdsControl::REWARD_TYPE::DOUBLE_COIN;
    g.ads().HandleUserEarnedReward();
    Offline(*g.game).Close(1);
    LandCoins(*g.game);
    EXPECT_EQ(Data().cash, before + 12000);
    EXPECT_EQ(Saved(*g.game).cash, before + 12000);
    // Only the time since that save counts from now on.
    g.game->Restart(30);
    EXPECT_FALSE(Shown(*g.game, offline));
    EXPECT_EQ(Data().cash, before + 12000);
}

TEST(OfflineEarnings, TheEarningsAreNotSavedSoAnUncollectedPopupIsLost) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    g.game->Restart(600);
    ASSERT_TRUE(Shown(*g.game, offline));
    // Closed without collecting; the next start pays only the new absence.
    g.game->Restart(120);
    EXPECT_EQ(Offline(*g.game).offlineCashGain, 10 * 120 * 2);
    EXPECT_EQ(Data().cash, 0);
}

TEST(OfflineEarnings, AVideoDoublesTheEarnings) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    g.game->Restart(600);
    g.WaitForVideo();
    g.game->Press(doubleIt);
    EXPECT_EQ(g.ads().currentType, AdsControl::REWARD_TYPE::DOUBLE_COIN);
    WatchToTheEnd(g);
    EXPECT_FALSE(Shown(*g.game, offline));
    LandCoins(*g.game);
    EXPECT_EQ(Data().cash, 24000);
    EXPECT_EQ(Saved(*g.game).cash, 24000);
}

TEST(OfflineEarnings, WithoutAVideoThePopupStaysWithItsAmount) {
    AdSettings noFill = EconomyGame::QuickAds();
    noFill.noFill = true;
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), noFill, tuning);
    g.game->Restart(600);
    g.game->Press(doubleIt);
    EXPECT_EQ(g.game->Text(std::string(notice) + "/Text"), "No available video at the moment.");
    EXPECT_TRUE(Shown(*g.game, offline));
    EXPECT_EQ(Offline(*g.game).offlineCashGain, 12000);
    EXPECT_EQ(Data().cash, 0);
}

// Still open when the player leaves again: a new absence that counts replaces the amount
// waiting, one too short to count leaves it as it was.
TEST(OfflineEarnings, ANewAbsenceReplacesTheWaitingAmount) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    g.game->Background(600);
    ASSERT_EQ(Offline(*g.game).offlineCashGain, 12000);
    g.game->Background(30);
    EXPECT_TRUE(Shown(*g.game, offline));
    EXPECT_EQ(Offline(*g.game).offlineCashGain, 12000);
    g.game->Background(120);
    EXPECT_EQ(Offline(*g.game).offlineCashGain, 2400);
    EXPECT_EQ(g.game->Text(std::string(offlineWindow) + "/Earnings"), "2.4K");
    g.game->Press(collect);
    LandCoins(*g.game);
    EXPECT_EQ(Data().cash, 2400);
}
