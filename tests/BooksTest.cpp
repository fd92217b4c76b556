// Values and clocks that must not break the books: amounts at the largest finite double,
// counts at the largest integer, stamps far in the past or ahead of the clock, and a clock
// moved back and forth. Each comes from a save (or the clock) as a player could have it.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SaveCodeController.h"
#include "Assets/Scripts/Statistics.h"
#include "tests/LogCapture.h"
#include "tests/RewardsGame.h"

using namespace RewardsGame;

namespace {
const std::string collect = std::string(offlineWindow) + "/Collect";

JsonIO::Json Parsed(const std::string& save) { return JsonIO::Parse(save); }
}  // namespace

// An idle income at the largest finite amounts: the earnings, the doubled offer, the cash and
// the save all stop at the largest finite double, and that save loads again.
TEST(Books, HugeIncomeStopsAtTheLargestFiniteAmount) {
    Configuration tuning = Tuning();
    JsonIO::Json save = Parsed(Save(tuning, 1.79e308, 0));
    save["cash"] = 1.7e308;
    EconomyGame g(save.dump(), EconomyGame::QuickAds(), tuning);
    g.game->Restart(600);
    ASSERT_TRUE(Shown(*g.game, offline));
    EXPECT_EQ(Offline(*g.game).offlineCashGain, DBL_MAX);
    EXPECT_EQ(g.game->Text(std::string(offlineWindow) + "/Double/Amount"), GameUtilities::Currencies::Convert(DBL_MAX));
    g.game->Press(collect);
    LandCoins(*g.game);
    EXPECT_EQ(Data().cash, DBL_MAX);
    g.game->Restart();
    EXPECT_EQ(Data().cash, DBL_MAX) << "the save at the ceiling loads";
    for (const auto& floor : Data().current().kitchen) EXPECT_TRUE(std::isfinite(floor.cash));
}

// Integer counters at their largest: the daily gift on top of INT_MAX diamonds, hire counts
// and statistics at the top of their types. Nothing overflows (UBSan checks the way), each
// stops at its largest value.
TEST(Books, CountersAtTheirLargestStayThere) {
    Configuration tuning = Tuning();
    JsonIO::Json save = Parsed(Save(tuning, 10, INT_MAX));
    for (const char* hires : {"kitchenRecruitment", "elevatorRecruitment", "restaurantRecruitment"})
        save["restaurant"][0][hires] = INT_MAX;
    GameFixture fixture;   // only for its clock and registry: the store is the game's below
    Statistics::Counts counts;
    counts.timePlayed = LLONG_MAX;
    counts.timeAway = LLONG_MAX;
    counts.lastSeen = "01/01/2000 00:00:00";
    std::string statistics = JsonIO::ToText(counts);

    auto config = std::make_unique<Configuration>(tuning);
    AdSettings ads = EconomyGame::QuickAds();
    Ads::OverrideSettings(&ads);
    GameFixture game(save.dump(), config.get());
    game.store.SetString(tuning.general.dataName + ".statistics", statistics);
    game.Start();
    FreeCoin(game).GetFreeCash();
    EXPECT_EQ(game.database().diamond, INT_MAX);
    Play(game, 2);
    game.app->Quit();
    Statistics::Counts kept = JsonIO::FromText<Statistics::Counts>(game.store.GetString(tuning.general.dataName + ".statistics"));
    EXPECT_EQ(kept.timePlayed, LLONG_MAX);
    EXPECT_EQ(kept.timeAway, LLONG_MAX);
    game.app.reset();
    Ads::OverrideSettings(nullptr);
}

// A stamp dated 1700 (which the loader takes) is a very long absence: the earnings at their
// cap, a running barrier timer run out, the time away at its largest; nothing overflows.
TEST(Books, AStampFromLongAgoIsAVeryLongAbsence) {
    Configuration tuning = Tuning();
    JsonIO::Json save = Parsed(Save(tuning, 10, 0));
    save["restaurant"][0]["dateTime"] = "01/01/1700 00:00:00";
    save["restaurant"][0]["barrier"]["state"] = 1;   // waiting
    save["restaurant"][0]["barrier"]["unlockRemaining"] = 100;
    EconomyGame g(save.dump(), EconomyGame::QuickAds(), tuning);
    ASSERT_TRUE(Shown(*g.game, offline));
    EXPECT_EQ(Offline(*g.game).offlineCashGain, 10.0 * tuning.general.maxOfflineTime * 2);
    EXPECT_EQ(Data().current().barrier.unlockRemaining, 0);
}

// Collect always closes the panel, whatever is (or is not) waiting; a tuning whose absence
// pays nothing opens no panel, and a save whose boost would take earnings away is refused.
TEST(Books, CollectAlwaysClosesAndNothingToCollectIsRefused) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    g.game->Restart(600);
    ASSERT_TRUE(Shown(*g.game, offline));
    Offline(*g.game).offlineCashGain = 0;   // collected meanwhile (a late reward)
    g.game->Press(collect);
    EXPECT_FALSE(Shown(*g.game, offline));

    Configuration noPay = Tuning();
    noPay.general.minOfflineTime = 0;
    noPay.general.maxOfflineTime = 0;
    {
        EconomyGame unpaid(Save(noPay, 10, 0), EconomyGame::QuickAds(), noPay);
        unpaid.game->Restart(600);
        EXPECT_FALSE(Shown(*unpaid.game, offline));
    }
    std::string negativeItem =
        Save(tuning, 10, 0, "[]", R"({"boostRemaining": 0, "boosts": [{"duration": 50, "effective": -3, "remaining": 50}]})");
    EXPECT_THROW(Database::FromText(negativeItem), JsonIO::Error);
}

// The clock moved back and then forward again between runs: the two hours are paid once. The
// saved stamp never moves back, and while the clock is behind it nothing is paid.
TEST(Books, AnAbsenceIsPaidOnceWhateverTheClockDoes) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    g.game->Restart(7200);
    ASSERT_TRUE(Shown(*g.game, offline));
    g.game->Press(collect);
    LandCoins(*g.game);
    const double paid = Data().cash;
    g.game->app->Quit();
    const std::string stamp = Saved(*g.game).current().dateTime;
    g.game->app.reset();
    Clock::Advance(std::chrono::seconds(-7200));   // the clock put back two hours
    g.game->Start();
    EXPECT_FALSE(Shown(*g.game, offline));
    Play(*g.game, 40);        // an autosave and the closing save, with the clock behind
    g.game->app->Quit();
    EXPECT_EQ(Saved(*g.game).current().dateTime, stamp) << "the stamp did not move back";
    g.game->app.reset();
    Clock::Advance(std::chrono::seconds(7200 - 40));   // right again
    g.game->Start();
    EXPECT_FALSE(Shown(*g.game, offline)) << "the same two hours are not paid again";
    EXPECT_EQ(Data().cash, paid);
}

// A gift claimed with the clock far ahead: once the clock is right again the claim counts as
// made now, so the gift returns at the next local midnight and the video wait runs from now.
TEST(Books, AClaimStampedAheadOfTheClockCountsAsMadeNow) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 0, 0), EconomyGame::QuickAds(), tuning);
    const Clock::TimePoint right = Clock::Now();
    Clock::Set(*Clock::Parse("06/01/2099 12:00:00"));
    FreeCoin(*g.game).GetFreeCash();
    g.ads().currentType = AdsControl::REWARD_TYPE::FREE_COIN;
    g.ads().HandleUserEarnedReward();
    ASSERT_EQ(Data().diamond, 10);
    g.game->app->Quit();
    g.game->app.reset();
    Clock::Set(right);        // 12:00 of the fixture's day
    g.game->Start();
    g.game->RunFrames(1);
    EXPECT_FALSE(FreeCoin(*g.game).FreeAvailable());
    EXPECT_EQ(FreeCoin(*g.game).CooldownLeft(), tuning.freeCash.cooldownPerAds);
    Clock::Advance(std::chrono::hours(12));   // past midnight
    Play(*g.game, 2);
    EXPECT_TRUE(FreeCoin(*g.game).FreeAvailable());
    EXPECT_EQ(FreeCoin(*g.game).CooldownLeft(), 0);
}

// Importing one's own code two hours after exporting it: the import is the moment the game
// was last seen, so no welcome-back earnings and no timer runs on for those two hours.
TEST(Books, AnImportCountsAsSeenJustNow) {
    Configuration tuning = Tuning();
    JsonIO::Json save = Parsed(Save(tuning, 10, 0));
    save["restaurant"][0]["barrier"]["state"] = 1;   // waiting
    save["restaurant"][0]["barrier"]["unlockRemaining"] = 1000;
    EconomyGame g(save.dump(), EconomyGame::QuickAds(), tuning);
    auto* codes = g.game->Get<SaveCodeController>("Canvas/Popups/Settings");
    codes->Export();
    Clock::Advance(std::chrono::hours(2));
    codes->Import();
    Notification::instance->Apply();
    g.game->RunFrames(1);
    EXPECT_FALSE(Shown(*g.game, offline));
    EXPECT_GE(Data().current().barrier.unlockRemaining, 990);
}
