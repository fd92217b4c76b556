// The income multiplier: item boosts add up, the video boost multiplies, and every boost
// timer keeps running while the game is closed or in the background.
#include <gtest/gtest.h>

#include "Assets/Scripts/GameUtilities.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "tests/EconomyGame.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

namespace {
}  // namespace

TEST(Boost, WithoutABoostOnlyThePermanentFactorApplies) {
    Configuration tuning = EconomyGame::Tuning();
    tuning.boost.onlineBoostEffective = 3;
    EconomyGame g("", EconomyGame::QuickAds(), tuning);
    EXPECT_EQ(g.boost().totalEffective, 3);
    EXPECT_FALSE(g.boost().boosting);
    EXPECT_EQ(g.game->Text(boostRunning + "/Effective"), "x3");
    EXPECT_EQ(g.game->Text(boostRunning + "/Remaining"), "Unlimited");
    EXPECT_TRUE(g.game->Find(boostRunning)->activeSelf());
    EXPECT_EQ(g.game->Text(boostWindow + "/AdBoost/Description"),
              "<color=#009FD6FF>x2 income</color> for additional 5m");
}

// A video boost of 299 s left at the last save; the game comes back `away` seconds later.
TEST(Boost, TheVideoBoostIsCaughtUpAfterARestart) {
    struct Case {
        double away;
        int left;            // after the catch-up and the first step
        int effective;
    };
    // A clock set back (a stamp in the future) takes nothing off and adds nothing either.
    for (Case c : {Case{100, 198, 2}, Case{-100, 298, 2}, Case{5000, 0, 1}}) {
        SCOPED_TRACE(c.away);
        Configuration tuning = EconomyGame::Tuning();
        EconomyGame g(EconomyGame::SaveWithBoost(tuning, R"({"boostRemaining": 300, "boosts": []})"));
        ASSERT_EQ(g.boostData().boostRemaining, 299);
        g.game->Restart(c.away);
        EXPECT_EQ(g.boostData().boostRemaining, c.left);
        EXPECT_EQ(g.boost().totalEffective, c.effective);
        EXPECT_EQ(g.game->Text(boostRunning + "/Remaining"), c.left ? GameUtilities::DateTime::Convert(c.left) : "Unlimited");
    }
}

TEST(Boost, AStampInTheFutureGrantsNoBoostTime) {
    Configuration tuning = EconomyGame::Tuning();
    EconomyGame g(EconomyGame::SaveWithBoost(tuning, R"({"boostRemaining": 0, "boosts": []})"));
    g.game->Restart(-5.0 * 365 * 86400);
    EXPECT_EQ(g.boostData().boostRemaining, 0);
    EXPECT_EQ(g.boost().totalEffective, 1);
}

TEST(Boost, TimeInTheBackgroundIsTakenOffEveryBoost) {
    Configuration tuning = EconomyGame::Tuning();
    EconomyGame g(EconomyGame::SaveWithBoost(
        tuning, R"({"boostRemaining": 300, "boosts": [{"duration": 600, "effective": 3, "remaining": 600},
                                                        {"duration": 60, "effective": 5, "remaining": 60}]})"));
    ASSERT_EQ(g.boost().totalEffective, 1 * 8 * 2);
    g.game->Background(100);
    // The x5 item ran out while away; x3 and the video boost go on from where they are.
    ASSERT_EQ(g.boostData().boosts.size(), 1u);
    EXPECT_EQ(g.boostData().boosts[0].remaining, 499);
    EXPECT_EQ(g.boostData().boostRemaining, 199);
    EXPECT_EQ(g.boost().totalEffective, 3 * 2);
    g.game->RunSeconds(1.5);
    EXPECT_EQ(g.boostData().boostRemaining, 198);
}

TEST(Boost, ItemBoostsAddUpAndTheVideoBoostMultiplies) {
    EconomyGame g;
    BoostManager& boost = g.boost();
    boost.AddBoostItem({500, 2, 500});
    boost.AddBoostItem({500, 3, 500});
    EXPECT_EQ(boost.totalEffective, 5);
    boost.GetRWBoost();
    EXPECT_EQ(boost.totalEffective, 10);
    EXPECT_EQ(g.game->Text(boostRunning + "/Effective"), "x10");
    EXPECT_TRUE(g.game->Find(boostRunning + "/Items/Slot1")->activeSelf());
    EXPECT_FALSE(g.game->Find(boostRunning + "/Items/Slot2")->activeSelf());

    // A second x2 lengthens the first; an item with no time left grants nothing.
    boost.AddBoostItem({100, 2, 100});
    boost.AddBoostItem({0, 7, 0});
    ASSERT_EQ(g.boostData().boosts.size(), 2u);
    EXPECT_EQ(g.boostData().boosts[0].remaining, 599);
    EXPECT_EQ(boost.totalEffective, 10);

    // The video boost (300 s) ends first; the countdown goes on with the x3 item.
    g.game->RunUntil([&] { return g.boostData().boostRemaining == 0; }, 400);
    g.game->RunSeconds(1.5);
    EXPECT_EQ(boost.totalEffective, 5);
    EXPECT_EQ(boost.totalRemaining, g.boostData().boosts[1].remaining);
    EXPECT_GT(boost.totalRemaining, 150);
}

TEST(Boost, TheVideoBoostStopsAtItsCap) {
    EconomyGame g;
    for (int video = 0; video < 4; ++video) g.boost().GetRWBoost();
    EXPECT_EQ(g.boostData().boostRemaining, 1000);
    EXPECT_EQ(g.game->Text(boostWindow + "/AdBoost/Description"),
              "<color=#009FD6FF>x2 income</color> for additional 0s");
    EXPECT_FLOAT_EQ(g.game->Get<Image>(boostWindow + "/AdBoost/Bar/Next")->fillAmount, 1);
    EXPECT_FLOAT_EQ(g.game->Get<Image>(boostWindow + "/AdBoost/Bar/Current")->fillAmount, 1);
}

// The top bar's badge is ringed exactly while the video boost runs.
TEST(Boost, TheBadgeBorderShowsWhileTheVideoBoostRuns) {
    EconomyGame g;
    const std::string border = boostBadge + "/Border";
    auto drawn = [&] {
        GameObject* o = g.game->Find(border);
        return o && o->activeInHierarchy() && o->GetComponent<Image>()->enabled;
    };
    EXPECT_FALSE(drawn());
    g.boost().GetRWBoost();
    EXPECT_TRUE(drawn());
    g.game->RunUntil([&] { return g.boostData().boostRemaining == 0; }, 400);
    g.game->RunSeconds(1.5);
    EXPECT_FALSE(drawn());
}
