// A look at the growing restaurant in the desktop window, drawn offscreen: the unlock panel,
// the barrier's three sections and the upgrade panels, saved as PNG files under /tmp for a
// person to look at. Run it by hand:
//   chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='*GrowthScreens*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/ElevatorPopup.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/KitchenPopup.h"
#include "Assets/Scripts/RestaurantPopup.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
#include "platform/ads/Ads.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"
#include "tests/ProductionConfig.h"
#include "tests/ScenePaths.h"
#include "tests/ScreenshotWindow.h"

using namespace ScenePaths;

namespace {

class GrowthScreens : public ScreenshotWindow {
protected:
    void Open(const std::string& save) { OpenWindow(save); }
    void Shot(const std::string& name) { Capture("growth_" + name + ".png"); }
    void ScrollToBottom() {
        auto* column = app->scene()->FindObjectOfType<ScrollView>();
        column->ScrollTo(column->maxOffset());
    }
    BarrierController& barrier() { return *app->scene()->Find(slot)->GetComponent<BarrierController>(); }

};

// Five floors on the shipped tuning, with `barrierJson` as the barrier's record.
std::string FiveFloors(const std::string& barrierJson, double cash, double idleCash) {
    Configuration config = *TuningAsset::Load("config.json");
    std::string floors = "[";
    for (int i = 0; i < 5; ++i) floors += std::string(i ? "," : "") + "{\"level\": 1, \"floor\": " + std::to_string(i) + ", \"cash\": 0}";
    floors += "]";
    return ProductionConfig::Save(config,
                                  "{\"dateTime\": \"\", \"idleCash\": " + std::to_string(idleCash) +
                                      ", \"kitchen\": " + floors + ", \"barrier\": " + barrierJson + "}",
                                  cash);
}

}  // namespace

TEST_F(GrowthScreens, DISABLED_NewGameUnlockPanel) {
    Open("");
    Shot("unlock_new_game");
}

TEST_F(GrowthScreens, DISABLED_UnlockPanelWithDiamondsAndTheKitchenPanel) {
    Configuration config = *TuningAsset::Load("config.json");
    Open(ProductionConfig::Save(config, "{\"dateTime\": \"\", \"idleCash\": 12, \"kitchen\": [{\"level\": 1, \"floor\": 0, \"cash\": 0}]}", 40));
    Shot("unlock_with_diamond");
    KitchenPopup::Instance()->Show(GameManager::Instance()->kitchenController[0]);
    Shot("kitchen_panel");
    KitchenPopup::Instance()->Close();
    app->scene()->FindObjectOfType<ElevatorPopup>()->SelectUpgradeStep(10);
    app->scene()->FindObjectOfType<ElevatorPopup>()->Show();
    Shot("elevator_panel");
    app->scene()->FindObjectOfType<ElevatorPopup>()->Close();
    app->scene()->FindObjectOfType<RestaurantPopup>()->SelectUpgradeStep(0);
    app->scene()->FindObjectOfType<RestaurantPopup>()->Show();
    Shot("restaurant_panel");
}

TEST_F(GrowthScreens, DISABLED_BarrierSections) {
    Open(FiveFloors("{\"state\": 0, \"unlockRemaining\": 0, \"nextBarrierFloor\": 5}", 100000, 0));
    ScrollToBottom();
    Shot("barrier_locked");
    GameManager::Instance()->SetCash(1e6);
    Shot("barrier_locked_affordable");
    barrier().StartProcess();
    app->RunFrames(200);
    Shot("barrier_process");
    barrier().ProcessDone();
    Shot("barrier_open");
}

// A save from a tuning with higher tops: a floor at level 5,000 and the elevator at 900 on the
// shipped tuning (tops 200 and 500) show as stations at the top, with finite figures.
TEST_F(GrowthScreens, DISABLED_PastTheTopLevel) {
    Configuration config = *TuningAsset::Load("config.json");
    Open(ProductionConfig::Save(config,
                                "{\"dateTime\": \"\", \"elevator\": {\"level\": 900, \"cash\": 0}, "
                                "\"kitchen\": [{\"level\": 5000, \"floor\": 0, \"cash\": 0}]}",
                                40));
    Shot("past_top_game");
    KitchenPopup::Instance()->Show(GameManager::Instance()->kitchenController[0]);
    Shot("past_top_kitchen_panel");
    KitchenPopup::Instance()->Close();
    app->scene()->FindObjectOfType<ElevatorPopup>()->Show();
    Shot("past_top_elevator_panel");
}
