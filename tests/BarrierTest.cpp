// Growing downwards: buying floors on the unlock panel, and the barriers every few floors,
// with their fee, their timer (which also runs while the game is away), the video that
// shortens it, the diamond finish and the opening. Played in the real game scene on a small
// tuning where every floor costs 10 and barrier k runs k minutes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/ads/Ads.h"
#include "tests/GrowthGame.h"

using namespace GrowthGame;

namespace {

// The small production tuning; barrier k (from 1) runs k minutes, costs 10 × k diamonds to
// finish at once, and a video takes 10 seconds off.
Configuration Tuning(int diamonds = 0) {
    Configuration c = ProductionConfig::Small();
    c.general.startDiamond = diamonds;
    for (std::size_t i = 0; i < c.barrier.size(); ++i) {
        int k = static_cast<int>(i) + 1;
        c.barrier[i] = {60 * k, 10 * k, 10};
    }
    c.Validate();
    return c;
}

// A moment `seconds` before the game starts, as a save stamps it.
std::string SecondsBeforeStart(double seconds) {
    auto moment = GameFixture::StartMoment() - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                   std::chrono::duration<double>(seconds));
    return Clock::ToText(moment);
}

struct BarrierGame {
    // `floors` floors and `barrierJson` as the barrier, saved `away` seconds before the start.
    BarrierGame(int floors, const std::string& barrierJson, double cash = 1000, Configuration tuning = Tuning(),
                double away = 0, AdSettings adSettings = QuickAds(), const std::string& more = "")
        : ads(adSettings), config(std::make_unique<Configuration>(tuning)) {
        Ads::OverrideSettings(&ads);
        std::string stamp = away == 0 ? "" : SecondsBeforeStart(away);
        std::string save = ProductionConfig::Save(*config,
                                                  R"({"dateTime": ")" + stamp + R"(", "kitchen": )" + Floors(floors) +
                                                      R"(, "barrier": )" + barrierJson + more + "}",
                                                  cash);
        game = std::make_unique<GameFixture>(save, config.get());
        game->Start();
    }
    ~BarrierGame() {
        game.reset();
        Ads::OverrideSettings(nullptr);
    }
    static AdSettings QuickAds() {
        AdSettings s;
        s.loadDelay = 0.2;
        s.videoLength = 5;
        return s;
    }

    BarrierData& data() const { return game->database().current().barrier; }
    int floors() const { return static_cast<int>(GameManager::Instance()->kitchenController.size()); }
    bool shown(const std::string& path) const { return Shown(*game, path); }
    void tap(const std::string& path) { Tap(*game, path); }
    std::string text(const std::string& path) const { return game->Text(path); }
    void WaitForVideo() { game->WaitForVideo(); }
    void WatchVideo() {
        tap(videoButton);
        ASSERT_TRUE(shown(houseAd));
        game->RunUntil([&] { return game->Find(houseAd) == nullptr; }, 30);
    }

    AdSettings ads;
    std::unique_ptr<Configuration> config;
    std::unique_ptr<GameFixture> game;
};

const std::string locked = Barrier(0, 0, 5);

}  // namespace

// ---- where barriers stand ----

TEST(Barrier, StandsEveryFiveFloorsAndNoneAtTheLastFloor) {
    BarrierGame g(0, locked, 1e6, Tuning(10000));
    const Configuration& c = *g.config;
    std::vector<int> barriersAt;
    for (int turn = 0; turn < 200 && g.floors() < c.kitchen.maxFloor; ++turn) {
        int n = g.floors();
        if (g.shown(unlockPanel)) {
            ASSERT_FALSE(g.shown(barrierPanel));
            g.tap(unlockCash);
            ASSERT_EQ(g.floors(), n + 1) << "the unlock panel did not sell floor " << n;
            continue;
        }
        // A barrier: the entry of the table that belongs to it, run out with diamonds.
        ASSERT_TRUE(g.shown(lockedSection)) << "neither panel at " << n << " floors";
        barriersAt.push_back(n);
        const Configuration::Barrier& entry = c.barrier[n / c.kitchen.barrierStep - 1];
        EXPECT_EQ(g.text(lockedSection + "/Time/Text"), GameUtilities::DateTime::Convert(entry.unlockDuration));
        g.tap(startButton);
        ASSERT_EQ(g.data().state, BarrierState::Process);
        EXPECT_EQ(g.text(finishButton + "/Diamond"), std::to_string(entry.diamondToUnlock));
        g.tap(finishButton);
        g.game->Press(accept);
        ASSERT_TRUE(g.shown(openButton));
        EXPECT_EQ(g.data().nextBarrierFloor, n + c.kitchen.barrierStep);
        g.tap(openButton);
        // Only the first barrier asks for a rating.
        EXPECT_EQ(g.shown(rating), n == c.kitchen.barrierStep) << n;
        if (g.shown(rating)) g.game->Press(rating + "/Box/Close");
        ASSERT_TRUE(g.shown(unlockPanel));
    }
    EXPECT_EQ(barriersAt, (std::vector<int>{5, 10, 15, 20, 25}));
    ASSERT_EQ(g.floors(), c.kitchen.maxFloor);
    EXPECT_FALSE(g.shown(unlockPanel));
    EXPECT_FALSE(g.shown(barrierPanel));
}

// ---- the unlock panel ----

TEST(Barrier, UnlockButtonIsGreyUntilTheFloorIsAffordable) {
    BarrierGame g(1, locked, 4);
    auto* face = g.game->Get<Image>(unlockCash);
    auto* button = g.game->Get<Button>(unlockCash);
    EXPECT_EQ(face->sprite, "button_grey");
    EXPECT_FALSE(button->interactable);
    g.tap(unlockCash);
    EXPECT_EQ(g.floors(), 1);
    EXPECT_EQ(g.game->database().cash, 4);

    // Cash coming in turns the button green.
    GameManager::Instance()->SetCash(6);
    EXPECT_EQ(face->sprite, "button_green");
    EXPECT_TRUE(button->interactable);
    g.tap(unlockCash);
    EXPECT_EQ(g.floors(), 2);
    EXPECT_EQ(g.game->database().cash, 0);
    EXPECT_EQ(face->sprite, "button_grey");
}

TEST(Barrier, DiamondPriceOfAFloorFollowsTheIdleIncome) {
    using ProductionConfig::Manager;
    // Managers on the first floor, the elevator and the counter, but no idle income computed yet.
    Configuration tuning = Tuning(50);
    tuning.general.idleCashRate = 50;
    std::string managers =
        R"(, "idleCash": 0, "profile": [)" + Manager(0, 1) + ", " + Manager(1, 3) + ", " + Manager(2, 1) + "]";
    BarrierGame g(1, locked, 1e6, tuning, 0, BarrierGame::QuickAds(), managers);
    EXPECT_FALSE(g.shown(unlockDiamond));

    // An upgrade recomputes the idle income, and with it the floor's price in diamonds.
    g.tap(elevatorPath + "/LevelButton");
    g.game->Press(elevatorWindow + "/Buy");
    g.game->Press(elevatorWindow + "/Close");
    double idle = g.game->database().current().idleCash;
    ASSERT_GT(idle, 0);
    ASSERT_TRUE(g.shown(unlockDiamond));
    int price = GameProcess::Instance()->GetFloorPrice(1, idle);
    EXPECT_EQ(g.text(unlockDiamond + "/Price"), std::to_string(price));

    // Bought after a confirmation; the first tutorial step is left to the cash button.
    g.game->database().tutorialCompleted.clear();
    g.tap(unlockDiamond);
    ASSERT_TRUE(g.shown(confirmBox));
    EXPECT_EQ(g.text(confirmBox + "/Box/Text"),
              "Do you want to unlock kitchen for <color=#00B5FFFF>" + std::to_string(price) + "</color> diamond?");
    EXPECT_EQ(g.floors(), 1);
    g.game->Press(accept);
    EXPECT_EQ(g.floors(), 2);
    EXPECT_EQ(g.game->database().diamond, 50 - price);
    EXPECT_FALSE(GameManager::IsDoneTutorial(1));

    // Too few diamonds: a notice, and nothing else.
    g.game->database().diamond = 0;
    g.tap(unlockDiamond);
    EXPECT_FALSE(g.shown(confirmBox));
    EXPECT_TRUE(g.shown(warning));
    EXPECT_EQ(g.text(warning + "/Text"), "Not Enough Diamond");
    EXPECT_EQ(g.floors(), 2);
}

// ---- the barrier timer ----

TEST(Barrier, FeeStartsATimerThatCountsEverySecondAndOpensTheBarrier) {
    BarrierGame g(5, locked, 15);
    ASSERT_TRUE(g.shown(lockedSection));
    EXPECT_EQ(g.text(startButton + "/Price"), "10");
    EXPECT_EQ(g.text(lockedSection + "/Time/Text"), "1m");

    g.tap(startButton);
    EXPECT_EQ(g.game->database().cash, 5);
    ASSERT_TRUE(g.shown(processSection));
    EXPECT_FALSE(g.shown(lockedSection));
    EXPECT_EQ(g.text(remaining), "1m");
    EXPECT_EQ(g.text(videoButton + "/Reduce"), "-10s");
    auto* fill = g.game->Get<Image>(processSection + "/Bar/Fill");
    EXPECT_EQ(fill->fillAmount, 1.0f);

    g.game->RunSeconds(30.5);
    EXPECT_EQ(g.text(remaining), "30s");
    EXPECT_EQ(fill->fillAmount, 0.5f);
    EXPECT_EQ(g.text(finishButton + "/Diamond"), "5");

    // Sixty seconds after the fee the barrier is removed, and only then.
    g.game->RunSeconds(29);
    EXPECT_EQ(g.data().state, BarrierState::Process);
    g.game->RunSeconds(1);
    EXPECT_EQ(g.data().state, BarrierState::Unlocked);
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
    EXPECT_TRUE(g.shown(openButton));
    EXPECT_FALSE(g.shown(processSection));

    // Opening it brings the unlock panel back for floors 5 to 9.
    g.tap(openButton);
    EXPECT_EQ(g.data().state, BarrierState::Locked);
    EXPECT_TRUE(g.shown(unlockPanel));
    EXPECT_TRUE(g.shown(rating));
}

TEST(Barrier, TimeAwayCountsAtStartUp) {
    struct Case {
        const char* name;
        int left;
        double away;          // negative: the clock was set back
        bool done;
        const char* shows;
    };
    const Case cases[] = {
        {"ran out while closed", 100, 300, true, ""},
        {"partly run", 50, 20, false, "30s"},
        {"clock set back: no time away, the timer as it was", 40, -20, false, "40s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierGame g(5, Barrier(1, c.left, 5), 0, Tuning(), c.away);
        EXPECT_EQ(g.data().state == BarrierState::Unlocked, c.done);
        if (c.done) {
            EXPECT_EQ(g.data().nextBarrierFloor, 10);
            EXPECT_TRUE(g.shown(openButton));
        } else {
            EXPECT_EQ(g.text(remaining), c.shows);
        }
    }
}

TEST(Barrier, TimeInTheBackgroundCountsOnReturn) {
    BarrierGame g(5, locked, 15);
    g.tap(startButton);
    g.game->RunSeconds(10.5);
    int left = g.data().unlockRemaining;

    // A short absence comes off the timer (to the second: the save's stamp has whole seconds).
    g.game->Background(20);
    g.game->RunSeconds(1);
    EXPECT_NEAR(g.data().unlockRemaining, left - 20 - 1, 1);
    EXPECT_EQ(g.data().state, BarrierState::Process);

    // An absence longer than the time left removes the barrier at the next step.
    g.game->Background(300);
    EXPECT_EQ(g.data().state, BarrierState::Process);
    g.game->RunSeconds(1);
    EXPECT_EQ(g.data().state, BarrierState::Unlocked);
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
}

// ---- shortening and finishing ----

TEST(Barrier, VideoTakesItsSecondsOffTheTimer) {
    BarrierGame g(5, locked, 15);
    g.tap(startButton);
    g.WaitForVideo();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    int before = g.data().unlockRemaining;
    g.WatchVideo();
    // Five seconds of video, ten seconds off.
    EXPECT_NEAR(g.data().unlockRemaining, before - 5 - 10, 1);
    EXPECT_EQ(g.text(remaining), GameUtilities::DateTime::Convert(g.data().unlockRemaining));
    EXPECT_EQ(g.data().state, BarrierState::Process);
}

TEST(Barrier, VideoLongerThanTheTimeLeftRemovesTheBarrierOnce) {
    Configuration tuning = Tuning();
    tuning.barrier[0].reduceProcessTime = 600;
    BarrierGame g(5, locked, 15, tuning);
    g.tap(startButton);
    g.WaitForVideo();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    g.WatchVideo();
    EXPECT_EQ(g.data().state, BarrierState::Unlocked);
    EXPECT_EQ(g.data().unlockRemaining, 0);
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
    g.game->RunSeconds(5);
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
}

TEST(Barrier, RewardThatArrivesAfterTheTimerRanOutIsIgnored) {
    BarrierGame g(5, locked, 15);
    g.tap(startButton);
    g.WaitForVideo();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Three seconds left and a five-second video: the barrier is removed while it plays.
    g.data().unlockRemaining = 3;
    g.tap(videoButton);
    g.game->RunSeconds(4);
    ASSERT_TRUE(g.shown(houseAd));
    ASSERT_EQ(g.data().state, BarrierState::Unlocked);
    ASSERT_EQ(g.data().nextBarrierFloor, 10);
    g.game->RunUntil([&] { return g.game->Find(houseAd) == nullptr; }, 30);
    EXPECT_EQ(g.data().state, BarrierState::Unlocked);
    EXPECT_EQ(g.data().nextBarrierFloor, 10) << "a late reward skipped the next barrier";
    // The same barrier opens as usual.
    g.tap(openButton);
    EXPECT_TRUE(g.shown(unlockPanel));
}

TEST(Barrier, NoVideoLoadedShowsTheNotice) {
    AdSettings noFill = BarrierGame::QuickAds();
    noFill.noFill = true;
    BarrierGame g(5, locked, 15, Tuning(), 0, noFill);
    g.tap(startButton);
    g.game->RunSeconds(2);
    int before = g.data().unlockRemaining;
    g.tap(videoButton);
    EXPECT_TRUE(g.shown(warning));
    EXPECT_EQ(g.text(warning + "/Text"), "No available video at the moment.");
    EXPECT_EQ(g.game->Find(houseAd), nullptr);
    EXPECT_EQ(g.data().unlockRemaining, before);
}

TEST(Barrier, DiamondFinishAsksFirstAndRemovesTheBarrierOnce) {
    BarrierGame g(5, locked, 15, Tuning(12));
    g.tap(startButton);
    g.game->RunSeconds(30.5);
    // 29 of 60 seconds left: ceil(29 / 60 × 10) diamonds.
    ASSERT_EQ(g.data().unlockRemaining, 29);
    EXPECT_EQ(g.game->Get<Image>(finishButton)->sprite, "button_blue");
    g.tap(finishButton);
    ASSERT_TRUE(g.shown(confirmBox));
    EXPECT_EQ(g.text(confirmBox + "/Box/Text"), "Do you want to remove barrier for <color=#00B5FFFF>5</color> diamond?");

    // Declined: nothing changes and the timer goes on.
    g.game->Press(cancel);
    EXPECT_EQ(g.game->database().diamond, 12);
    EXPECT_EQ(g.data().state, BarrierState::Process);

    g.tap(finishButton);
    g.game->Press(accept);
    EXPECT_EQ(g.game->database().diamond, 7);
    EXPECT_EQ(g.data().state, BarrierState::Unlocked);
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
    // The stopped timer never completes the barrier a second time.
    g.game->RunSeconds(90);
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
}

TEST(Barrier, DiamondFinishWithTooFewDiamondsOnlyWarns) {
    BarrierGame g(5, locked, 15, Tuning(3));
    g.tap(startButton);
    // It looks out of reach, yet takes the press that says why.
    EXPECT_EQ(g.game->Get<Image>(finishButton)->sprite, "button_grey");
    g.tap(finishButton);
    EXPECT_FALSE(g.shown(confirmBox));
    EXPECT_TRUE(g.shown(warning));
    EXPECT_EQ(g.text(warning + "/Text"), "Not Enough Diamond");
    EXPECT_EQ(g.game->database().diamond, 3);
    EXPECT_EQ(g.data().state, BarrierState::Process);
}

TEST(Barrier, DiamondFinishAcceptedAfterTheTimerRanOutChargesNothing) {
    BarrierGame g(5, locked, 15, Tuning(12));
    g.tap(startButton);
    g.data().unlockRemaining = 2;
    g.tap(finishButton);
    ASSERT_TRUE(g.shown(confirmBox));
    // The question stays open while the last seconds run out.
    g.game->RunSeconds(3);
    ASSERT_EQ(g.data().state, BarrierState::Unlocked);
    g.game->Press(accept);
    EXPECT_EQ(g.game->database().diamond, 12);
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
}

TEST(Barrier, SurvivesARestartInEveryState) {
    BarrierGame g(5, locked, 15);
    g.tap(startButton);
    g.game->RunSeconds(10.5);
    int left = g.data().unlockRemaining;
    g.game->Restart(5);
    EXPECT_EQ(g.data().state, BarrierState::Process);
    // The restart's first step shows what was left less the time away (to the second: the
    // save's stamp has whole seconds), and counts on.
    EXPECT_NEAR(g.data().unlockRemaining + 1, left - 5, 1);
    EXPECT_EQ(g.text(remaining), GameUtilities::DateTime::Convert(g.data().unlockRemaining + 1));
    g.game->RunUntil([&] { return g.shown(openButton); }, 60);
    g.game->Restart(0);
    EXPECT_TRUE(g.shown(openButton));
    g.tap(openButton);
    g.game->Restart(0);
    EXPECT_TRUE(g.shown(unlockPanel));
    EXPECT_EQ(g.data().nextBarrierFloor, 10);
}
