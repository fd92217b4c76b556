// A look at the first half hour in the desktop window, drawn offscreen at 540x960: each
// tutorial step of a new game, the level badges, the barrier, the x50 upgrade view, the
// boost panel and its notice, and a crew of three waiters. Saved as PNG files for a person to
// look at (in $CHEF_SHOTS, else this run's temporary folder). Run it by hand:
//   chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='*FeelScreens*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/BoostManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/TuningAsset.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
#include "platform/ads/Ads.h"
#include "platform/Time.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"
#include "tests/GrowthGame.h"
#include "tests/ProductionConfig.h"
#include "tests/ScreenshotWindow.h"

using namespace ScenePaths;

namespace {

// Drives the game through real taps and captures the window at chosen moments. Each test opens a
// save (an empty string for the tutorial's new game), presses controls by scene path, steps frames
// until the game's own state says the moment has come, then takes a shot. Open has to come first,
// because the other helpers and Manager() work on the game it starts. The pictures are compared
// with nothing here, so a wrong one is noticed only by the person looking at it.
class FeelScreens : public ScreenshotWindow {
protected:
    void Open(const std::string& save) { OpenWindow(save, false, GameFixture::TempFolder()); }
    void Shot(const std::string& name) { Capture("feel_" + name + ".png"); }
    void Reveal(const std::string& path) {
        GameObject* target = app->scene()->Find(path);
        ASSERT_NE(target, nullptr) << path;
        Finger::ScrollIntoView(*app, *target);
    }
    void Press(const std::string& path) {
        // A tap lands on the middle of the object, so a control scrolled out of the column has to
        // be brought into view first.
        Reveal(path);
        Finger::TapMiddle(*app, *app->scene()->Find(path));
    }
    // The limit is counted in game time, and reaching it fails nothing: the test goes on and
    // shoots whatever is on screen. A condition that already holds runs no frame.
    void RunUntil(const std::function<bool()>& done, double seconds) {
        double limit = Time::time + seconds;
        while (!done() && Time::time < limit) app->RunFrames(1);
    }

};

GameManager& Manager() { return *GameManager::Instance(); }

}  // namespace

TEST_F(FeelScreens, DISABLED_TutorialOfANewGame) {
    Open("");
    Shot("tutorial_1");
    Press(unlockCash);
    Shot("tutorial_2");
    Press(FloorPath(0) + "/CookButton");
    RunUntil([] {
        // One chef still at work keeps the wait going, so the shot shows the whole floor at rest.
        for (auto* chef : Manager().kitchenController[0]->transporterController)
            if (!chef->isIdle) return false;
        return true;
    }, 120);
    Shot("tutorial_3");
    Press(elevatorPath + "/SendButton");
    RunUntil([] { return !Manager().elevator->transporting; }, 120);
    Shot("tutorial_4");
    Press(restaurantPath + "/ServeButton");
    // Cash above zero means the hand-in has arrived, and the idle waiter that the round is over.
    RunUntil([] { return GameManager::IsDoneTutorial(4) && Manager().database->cash > 0 &&
                         Manager().restaurant->waiterController[0]->isIdle; }, 120);
    Shot("tutorial_5");
    Press(FloorPath(0) + "/ManagerSlot/Empty");
    Shot("tutorial_done");
}

TEST_F(FeelScreens, DISABLED_BadgesBarrierAndUpgradeViews) {
    Configuration config = *TuningAsset::Load("config.json");
    std::string floors = "[";
    // Gives floors 0 to 4, with a comma before each but the first; nextBarrierFloor 5 below then
    // puts the barrier right after them.
    for (int i = 0; i < 5; ++i) floors += std::string(i ? "," : "") + "{\"level\": 1, \"floor\": " + std::to_string(i) + ", \"cash\": 0}";
    floors += "]";
    Open(ProductionConfig::Save(config,
                                R"({"dateTime": "", "idleCash": 30, "restaurant": {"level": 1}, "kitchen": )" + floors +
                                    R"(, "barrier": {"state": 0, "unlockRemaining": 0, "nextBarrierFloor": 5}})",
                                1e7));
    Shot("badges");
    Press(restaurantPath + "/LevelButton");
    Press(restaurantWindow + "/Steps/Step50");
    Shot("x50_restaurant");
    Press(restaurantWindow + "/Close");
    Press(elevatorPath + "/LevelButton");
    Press(elevatorWindow + "/Steps/Step50");
    Shot("x50_elevator");
    Press(elevatorWindow + "/Close");
    // Shot does not scroll, so the barrier is brought into view before its picture is taken.
    Reveal(startButton);
    Shot("barrier_locked");
    Press(startButton);
    // Emptied only after the unlocking has started, so the running barrier is pictured for a
    // player with no diamonds.
    Manager().database->diamond = 0;
    app->RunFrames(120);
    Shot("barrier_process_no_diamonds");
    // Cuts the remaining wait to 1, so the open button can appear within the 5 seconds allowed
    // below.
    Manager().database->current().barrier.unlockRemaining = 1;
    RunUntil([&] { return app->scene()->Find(openButton)->activeInHierarchy(); }, 5);
    Shot("barrier_open");
    Press(openButton);
    // The celebration goes away by itself, so only a few frames pass before the shot.
    app->RunFrames(12);
    Shot("barrier_opened_celebration");
}

TEST_F(FeelScreens, DISABLED_BoostPanelAndItsNotice) {
    AdSettings noVideo;
    noVideo.noFill = true;
    // Set before the game opens, so that the press on the watch button finds no video and brings
    // up the notice.
    Ads::OverrideSettings(&noVideo);
    Configuration config = *TuningAsset::Load("config.json");
    Open(ProductionConfig::Save(config, R"({"dateTime": "", "boost": {"boostRemaining": 3571, "boosts": []}})", 5000));
    Shot("boost_badge");
    Press(boostBadge);
    Shot("boost_panel");
    Press(boostWatch);
    Shot("boost_panel_no_video");
    // Ends the override while noVideo still exists, and keeps it from reaching later tests.
    Ads::OverrideSettings(nullptr);
}

TEST_F(FeelScreens, DISABLED_ACrewOfThreeWaiters) {
    Configuration config = *TuningAsset::Load("config.json");
    // The player starts with 0 cash and the elevator holds 100000, so any cash seen later was
    // brought by the waiters.
    Open(ProductionConfig::Save(config, R"({"dateTime": "", "restaurant": {"level": 25}, "elevator": {"level": 1, "cash": 100000}})", 0));
    Press(restaurantPath + "/ServeButton");
    app->RunFrames(40);
    Shot("crew_walking");
    // Within 0.001 of the pick-up point counts as arrived, since positions are floats; the first
    // waiter stands for the crew.
    RunUntil([] { return Manager().restaurant->waiterController[0]->isIdle == false &&
                         Vec3::Distance(Manager().restaurant->waiterController[0]->gameObject().localPosition(),
                                        Manager().restaurant->exploitedPoint->localPosition()) < 1e-3f; }, 60);
    Shot("crew_at_pickup");
    RunUntil([] { return Manager().database->cash > 0; }, 60);
    app->RunFrames(10);
    Shot("crew_hand_in");
}
