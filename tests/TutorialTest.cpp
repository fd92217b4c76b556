// The tutorial's hands: a new player who taps exactly where each hand's finger points gets
// through every step, each hand sits on the control that completes its step, and a hand
// leaves the screen (on every floor) once its step is done.
#include <gtest/gtest.h>

#include <string>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "tests/GrowthGame.h"

using namespace GrowthGame;

namespace {

// The tip of the pointing finger in the hand picture: 44 % from its left edge, at its top.
Vec2 Fingertip(const GameObject& hand) {
    CanvasRect r = hand.WorldRect();
    return {r.x + 0.44f * r.width, r.y + r.height * (1 - 4.0f / 120)};
}

struct Step {
    int step;
    std::string hand;       // the pointer object
    std::string control;    // the control that completes the step
};

const Step steps[] = {
    {1, unlockPanel + "/Tutorial1", unlockCash},
    {2, FloorPath(0) + "/Tutorial2", FloorPath(0) + "/CookButton"},
    {3, elevatorPath + "/Tutorial3", elevatorPath + "/SendButton"},
    {4, restaurantPath + "/Tutorial4", restaurantPath + "/ServeButton"},
    {5, FloorPath(0) + "/Tutorial5", FloorPath(0) + "/ManagerSlot/Empty"},
    {6, "Canvas/Popups/ManagerPopup/Panel/Window/Tutorial6", "Canvas/Popups/ManagerPopup/Panel/Window/Hire"},
};

GameManager& Manager() { return *GameManager::Instance(); }

bool ChefsIdle() {
    for (TransporterController* chef : Manager().kitchenController[0]->transporterController)
        if (!chef->isIdle) return false;
    return true;
}

bool WaitersIdle() {
    for (WaiterController* waiter : Manager().restaurant->waiterController)
        if (!waiter->isIdle) return false;
    return true;
}

// What has to happen after a step before the next hand comes up.
void AfterStep(GameFixture& game, int step) {
    switch (step) {
        case 2: game.RunUntil(ChefsIdle, 120); break;
        case 3: game.RunUntil([] { return !Manager().elevator->transporting; }, 120); break;
        case 4: game.RunUntil(WaitersIdle, 120); break;
        default: break;
    }
}

}  // namespace

TEST(Tutorial, EachHandPointsAtTheControlThatCompletesItsStep) {
    GameFixture game;
    game.Start();
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        ASSERT_FALSE(GameManager::IsDoneTutorial(s.step));
        Reveal(game, s.hand);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        GameObject* hand = game.Find(s.hand);
        ASSERT_TRUE(Shown(game, s.hand));
        Vec2 tip = Fingertip(*hand);
        GameObject* under = game.app->HitTest(tip);
        ASSERT_EQ(under ? under->Path() : "nothing", s.control);
        game.app->Tap(tip);
        EXPECT_TRUE(GameManager::IsDoneTutorial(s.step));
        EXPECT_FALSE(Shown(game, s.hand)) << "the hand stays after its step";
        AfterStep(game, s.step);
    }
    // No hand of the steps on this screen is left over.
    for (const Step& s : steps) EXPECT_FALSE(Shown(game, s.hand)) << s.hand;
    EXPECT_FALSE(Shown(game, elevatorPath + "/Tutorial4"));
}

TEST(Tutorial, TheManagerHandLeavesEveryFloorWhenOneFloorsManagerIsOpened) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors(3) + "}", 1e12, "[1, 2, 3, 4]"), &config);
    game.Start();
    for (int floor = 0; floor < 3; ++floor) EXPECT_TRUE(Shown(game, FloorPath(floor) + "/Tutorial5")) << floor;
    Tap(game, FloorPath(1) + "/ManagerSlot/Empty");
    EXPECT_TRUE(GameManager::IsDoneTutorial(5));
    for (int floor = 0; floor < 3; ++floor) EXPECT_FALSE(Shown(game, FloorPath(floor) + "/Tutorial5")) << floor;
    // A floor bought afterwards, once the manager panel is closed, comes without it.
    game.Press("Canvas/Popups/ManagerPopup/Panel/Window/Close");
    Tap(game, unlockCash);
    EXPECT_FALSE(Shown(game, FloorPath(3) + "/Tutorial5"));
}

TEST(Tutorial, AfterTheUnaffordableFirstHireTheVideoHireIsPointedAtOnce) {
    // Step 6 points at the cash hire, which a new player cannot yet pay for; the press
    // completes the step, and the video hire that appears is pointed at and told.
    const std::string window = "Canvas/Popups/ManagerPopup/Panel/Window";
    const std::string hint = window + "/FreeHireHint";
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors(1) + "}", 50, "[1, 2, 3, 4]"), &config);
    game.Start();
    Tap(game, FloorPath(0) + "/ManagerSlot/Empty");
    ASSERT_TRUE(Shown(game, window + "/Tutorial6"));
    EXPECT_FALSE(Shown(game, hint));
    Tap(game, window + "/Hire");
    EXPECT_TRUE(GameManager::IsDoneTutorial(6));
    EXPECT_EQ(game.database().cash, 50) << "nothing was bought";
    ASSERT_TRUE(Shown(game, hint));
    EXPECT_NE(game.Text(hint + "/Line/Text").find("video"), std::string::npos);
    GameObject* under = game.app->HitTest(Fingertip(*game.Find(hint + "/Hand")));
    EXPECT_EQ(under ? under->Path() : "nothing", window + "/HireSpecial");

    // Gone with the panel, and not back when it opens again, nor in the next session.
    game.Press(window + "/Close");
    Tap(game, FloorPath(0) + "/ManagerSlot/Empty");
    EXPECT_TRUE(Shown(game, window + "/HireSpecial"));
    EXPECT_FALSE(Shown(game, hint));
    game.Restart();
    Tap(game, FloorPath(0) + "/ManagerSlot/Empty");
    EXPECT_FALSE(Shown(game, hint));
    EXPECT_EQ(game.SavedText().find("Hint"), std::string::npos);
}
