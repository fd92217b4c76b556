// A look at the manager panels in the desktop window, drawn offscreen and saved as PNG files
// under /tmp for a person to look at: the manager panel with several rows, the sell panel,
// the overview of ten floors, and a new game played up to the first-hire hint. Run by hand:
//   chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='*ManagerScreens*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/TuningAsset.h"
#include "Assets/Scripts/WaiterController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"
#include "tests/GrowthGame.h"
#include "tests/ProductionConfig.h"
#include "tests/ScreenshotWindow.h"

namespace {

// Turns hand-written saves into pictures of the real scene. Entry writes one manager, StaffedSave
// joins such entries with levelled floors into a save on the shipped tuning, and a test opens that
// save, taps its way to a panel by scene path and captures it. The clock is set before a staffed
// save is opened, because its running skills are stamped with that same moment. Nothing compares
// the pictures; the assertions just check that a step was reached before the next shot is taken.
class ManagerScreens : public ScreenshotWindow {
protected:
    void Open(const std::string& save) { OpenWindow(save); }
    void Shot(const std::string& name) { Capture("managers_" + name + ".png"); }
    // A finger on the middle of the object at `path`, the column scrolled to show it.
    void Tap(const std::string& path) {
        // A failed assertion here leaves Tap alone, not the test that called it, so a wrong path
        // also shows up in the shots that follow.
        GameObject* target = app->scene()->Find(path);
        ASSERT_NE(target, nullptr) << path;
        Finger::ScrollIntoView(*app, *target);
        Finger::TapMiddle(*app, *target);
        // One frame lets the game act on the tap before the next Find or Shot looks at the scene.
        app->RunFrames(1);
    }

};

// A roster entry of the shipped tuning: `location`, `skill`, `experience` and where it works.
std::string Entry(int location, int skill, int experience, bool assign, int floor, int state = 0, int remaining = 0) {
    // A state other than 0 is a running phase and needs the moment it began; state 0 carries an
    // empty text.
    std::string since = state ? Clock::ToText(GameFixture::StartMoment()) : "";
    return R"({"assign": )" + std::string(assign ? "true" : "false") + R"(, "price": 12500, "kitchenFloor": )" +
           std::to_string(floor) + R"(, "remainingTime": )" + std::to_string(remaining) + R"(, "lastActive": ")" +
           since + R"(", "location": )" + std::to_string(location) + R"(, "skill": )" + std::to_string(skill) +
           R"(, "state": )" + std::to_string(state) + R"(, "experience": )" + std::to_string(experience) + "}";
}

// The roster is the inside of a JSON array, so callers join entries with ", " themselves. The
// recruitment count is 5 however many entries are passed.
std::string StaffedSave(int floors, const std::string& roster, double cash) {
    Configuration config = *TuningAsset::Load("config.json");
    return ProductionConfig::Save(config,
                                  R"({"dateTime": "", "kitchen": )" + GrowthGame::Floors(floors, 25) +
                                      R"(, "elevator": {"level": 30, "cash": 0}, "restaurant": {"level": 30, "cash": 0})"
                                      R"(, "profile": [)" + roster + R"(], "kitchenRecruitment": 5})",
                                  cash);
}

}  // namespace

TEST_F(ManagerScreens, DISABLED_ManagerPanelWithRowsAndTheSellPanel) {
    Clock::Set(GameFixture::StartMoment());
    // The first entry works on floor 0 with 40 seconds of state 1 left; the other four wait, which
    // fills the list below the station's own row.
    std::string roster = Entry(0, 2, 2, true, 0, 1, 40) + ", " + Entry(0, 0, 0, false, 1) + ", " +
                         Entry(0, 1, 1, false, 2) + ", " + Entry(0, 2, 3, false, 0) + ", " + Entry(0, 0, 2, false, 1);
    Open(StaffedSave(3, roster, 2e6));
    Tap(GrowthGame::FloorPath(0) + "/ManagerSlot/Manager");
    Shot("panel");
    GameObject* list = app->scene()->Find("Canvas/Popups/ManagerPopup/Panel/Window/Waiting/Content");
    // GetChild(0) below needs at least one waiting row.
    ASSERT_GT(list->childCount(), 0);
    Tap(list->GetChild(0)->Path() + "/Waiting/Sell");
    Shot("sell");
}

TEST_F(ManagerScreens, DISABLED_OverviewOfTenFloors) {
    Clock::Set(GameFixture::StartMoment());
    std::string roster = Entry(1, 4, 2, true, 0) + ", " + Entry(2, 3, 1, true, 0, 2, 200);
    // The step changes at floor 4, so floors 0, 1, 2, 3, 4, 6 and 8 get a manager and 5, 7 and 9
    // stay empty: the overview shows both kinds of row. Floor 2 is caught in state 1 with 50
    // seconds left.
    for (int floor = 0; floor < 10; floor += floor < 4 ? 1 : 2)
        roster += ", " + Entry(0, floor % 3, floor % 4, true, floor, floor == 2 ? 1 : 0, floor == 2 ? 50 : 0);
    Open(StaffedSave(10, roster, 2e6));
    Tap("Canvas/SafeArea/BottomBar/Managers");
    Shot("overview");
    // The offset is far larger than the list, to bring its last rows into the picture.
    app->scene()->Find("Canvas/Popups/OverviewPopup/Panel/Window/List")->GetComponent<ScrollView>()->ScrollTo(1e6);
    Shot("overview_end");
}

TEST_F(ManagerScreens, DISABLED_NewGameReachesTheFirstHire) {
    Open("");
    GameManager& game = *GameManager::Instance();
    Tap(GrowthGame::unlockCash);
    // The taps below need floor 0 in the scene, so the unlock has to have worked first.
    ASSERT_EQ(game.kitchenController.size(), 1u);
    Tap(GrowthGame::FloorPath(0) + "/CookButton");
    // Each station gets twelve seconds to work before the next one is started, since the elevator
    // needs cooked food to carry and the restaurant needs a delivery to serve.
    app->RunSeconds(12);
    Tap(GrowthGame::elevatorPath + "/SendButton");
    app->RunSeconds(12);
    Tap(GrowthGame::restaurantPath + "/ServeButton");
    app->RunSeconds(12);
    Shot("tutorial5");
    Tap(GrowthGame::FloorPath(0) + "/ManagerSlot/Empty");
    ASSERT_TRUE(GameManager::IsDoneTutorial(5));
    Shot("tutorial6");
    Tap("Canvas/Popups/ManagerPopup/Panel/Window/Hire");
    ASSERT_TRUE(GameManager::IsDoneTutorial(6));
    Shot("after_first_hire");
}
