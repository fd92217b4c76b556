// Every tap answers: a press with no cue of its own gives a soft tap (closing stays quiet, a
// muted game stays silent), the restaurant's growth has its own cues and a celebration that
// never stands in the player's way, and a crew of waiters reads as a crew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Assets/Scripts/Celebration.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "tests/GrowthGame.h"

using namespace GrowthGame;

namespace {

// The cues (not the music) that a tap on `path` plays.
std::vector<std::string> CuesOfTap(GameFixture& game, const std::string& path) {
    std::size_t before = game.backend.sound.played.size();
    Tap(game, path);
    std::vector<std::string> cues;
    const auto& played = game.backend.sound.played;
    for (std::size_t i = before; i < played.size(); ++i)
        if (!played[i].loop) cues.push_back(played[i].clip);
    return cues;
}

GameObject* CelebrationOver(GameFixture& game, const std::string& path) {
    GameObject* target = game.Find(path);
    return target ? target->Find("Celebration") : nullptr;
}

using Cues = std::vector<std::string>;

}  // namespace

TEST(Feedback, EveryPressAnswersWithItsOwnCueOrATapAndClosingIsQuiet) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors(1) + "}", 1e9), &config);
    game.Start();
    struct Case {
        std::string control;
        Cues cues;
    };
    const Case cases[] = {
        {FloorPath(0) + "/CookButton", {"Tap"}},
        {elevatorPath + "/SendButton", {"Tap"}},
        {restaurantPath + "/ServeButton", {"Tap"}},
        {FloorPath(0) + "/LevelButton", {"Popup"}},
        {kitchenWindow + "/Steps/Step10", {"Tap"}},
        {kitchenWindow + "/Buy", {"Upgrade"}},
        {kitchenWindow + "/Close", {}},
        {unlockCash, {"NewFloor"}},
        {settingsButton, {"Popup"}},
        {soundSwitch, {}},      // sound off: not even this press's tap is heard
        {musicSwitch, {}},
        {soundSwitch, {"Tap"}},  // and on again
        {settingsPanel + "/Box/Close", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CuesOfTap(game, c.control), c.cues) << c.control;
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Feedback, ABoughtFloorCelebratesWithoutStandingInTheWay) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors(1) + "}", 1e9), &config);
    game.Start();
    EXPECT_EQ(CuesOfTap(game, unlockCash), Cues{"NewFloor"});
    ASSERT_NE(CelebrationOver(game, FloorPath(1)), nullptr);
    // The new floor's controls take presses at once, through the celebration.
    Tap(game, FloorPath(1) + "/CookButton");
    EXPECT_FALSE(game.Get<KitchenController>(FloorPath(1))->transporterController.front()->isIdle);
    game.RunSeconds(Celebration::length + 0.1);
    EXPECT_EQ(CelebrationOver(game, FloorPath(1)), nullptr) << "it goes away by itself";
}

TEST(Feedback, AnOpenedBarrierHasItsCueAndCelebration) {
    Configuration config = ProductionConfig::Small();
    int step = config.kitchen.barrierStep;
    std::string restaurant = R"({"kitchen": )" + Floors(step) + R"(, "barrier": )" + Barrier(0, 0, step) + "}";
    GameFixture game(ProductionConfig::Save(config, restaurant, 1e9), &config);
    game.Start();
    EXPECT_EQ(CuesOfTap(game, startButton), Cues{"Tap"});
    game.RunUntil([&] { return Shown(game, openButton); }, 3600);
    EXPECT_EQ(CuesOfTap(game, openButton), Cues{"BarrierOpen"});
    EXPECT_NE(CelebrationOver(game, slot), nullptr);
    EXPECT_TRUE(Shown(game, unlockCash));
}

TEST(Feedback, AFullCrewOfWaitersStandsOnTheRestaurantFloor) {
    // Eight waiters, the most the counter gets, drawn in depth where they wait and where they
    // meet: the nearest must not hang below the restaurant into the elevator's floor.
    Configuration config = ProductionConfig::Small();
    config.restaurant.bonusWaiterLevel = {2, 3, 4, 5, 6, 7, 8};
    std::string restaurant = R"({"restaurant": {"level": 10}, "elevator": {"level": 1, "cash": 1000}})";
    GameFixture game(ProductionConfig::Save(config, restaurant, 0), &config);
    game.Start();
    auto& waiters = game.Get<RestaurantController>(restaurantPath)->waiterController;
    ASSERT_EQ(waiters.size(), 8u);
    float floor = game.Find(restaurantPath)->WorldRect().y;
    auto lowest = [&] {
        float y = 1e9f;
        for (WaiterController* w : waiters) y = std::min(y, w->gameObject().Find("Figure")->WorldRect().y);
        return y;
    };
    EXPECT_GE(lowest(), floor) << "waiting";
    game.Press(restaurantPath + "/ServeButton");
    Vec3 pickup = game.Get<RestaurantController>(restaurantPath)->exploitedPoint->localPosition();
    game.RunUntil([&] { return Vec3::Distance(waiters.back()->gameObject().localPosition(), pickup) < 1e-4f; }, 60);
    EXPECT_GE(lowest(), floor) << "at the pick-up point";
}

TEST(Feedback, ACrewOfWaitersStandsApartWhereItsWorkersMeet) {
    Configuration config = ProductionConfig::Small();
    std::string restaurant = R"({"restaurant": {"level": 10}, "elevator": {"level": 1, "cash": 1000}})";
    GameFixture game(ProductionConfig::Save(config, restaurant, 0), &config);
    game.Start();
    auto& waiters = game.Get<RestaurantController>(restaurantPath)->waiterController;
    ASSERT_EQ(waiters.size(), 3u);
    game.Press(restaurantPath + "/ServeButton");
    // They meet at the pick-up point, each exactly where the game logic puts it...
    Vec3 pickup = game.Get<RestaurantController>(restaurantPath)->exploitedPoint->localPosition();
    game.RunUntil([&] {
        for (WaiterController* w : waiters)
            if (Vec3::Distance(w->gameObject().localPosition(), pickup) > 1e-4f) return false;
        return true;
    }, 60);
    // ...and are drawn apart: each figure to the side of, nearer and over the one before.
    for (std::size_t i = 1; i < waiters.size(); ++i) {
        CanvasRect back = waiters[i - 1]->gameObject().Find("Figure")->WorldRect();
        CanvasRect front = waiters[i]->gameObject().Find("Figure")->WorldRect();
        EXPECT_GE(std::abs(front.x - back.x), 12) << i;
        EXPECT_LT(front.y, back.y) << i;
        EXPECT_GT(waiters[i]->gameObject().GetSiblingIndex(), waiters[i - 1]->gameObject().GetSiblingIndex());
    }
    // Their hand-ins pop up side by side, not in one pile.
    game.RunUntil([&] { return game.Find(restaurantPath + "/CashPop")->childCount() >= 3; }, 60);
    std::vector<Vec3> pops;
    for (auto& pop : game.Find(restaurantPath + "/CashPop")->Children())
        if (pop->activeSelf()) pops.push_back(pop->position());
    ASSERT_GE(pops.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_GE(Vec3::Distance(pops[i], pops[i - 1]), 0.5f) << i;
}
