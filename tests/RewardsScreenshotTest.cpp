// A look at the reward screens in the desktop window, drawn offscreen: the offline panel,
// the inventory holding several items, the shop and its free diamonds cooling down, saved
// as PNG files under /tmp for a person to look at. Run it by hand:
//   chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='*RewardScreens*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/Inventory.h"
#include "Assets/Scripts/InventoryItem.h"
#include "Assets/Scripts/OfflinePopup.h"
#include "Assets/Scripts/ShopManager.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"
#include "tests/RewardsGame.h"
#include "tests/ScreenshotWindow.h"

namespace {

class RewardScreens : public ScreenshotWindow {
protected:
    void Open(const std::string& save) { OpenWindow(save); }
    void Shot(const std::string& name) { Capture("rewards_" + name + ".png"); }
    // The result is dereferenced at once, so a window must be open and its scene must contain a T.
    template <class T> T& Find() { return *app->scene()->FindObjectOfType<T>(); }

};

std::string Game(const std::string& items, const std::string& stamp) {
    Configuration config = *TuningAsset::Load("config.json");
    // RewardsGame::Save already writes an empty dateTime, and the stamp follows it as a second key
    // of the same name. This counts on the later key winning when the text is parsed.
    return RewardsGame::Save(config, 123.4, 85, items,
                             R"({"boostRemaining": 0, "boosts": []})", ", \"dateTime\": \"" + stamp + "\"");
}

}  // namespace

TEST_F(RewardScreens, DISABLED_OfflinePanel) {
    // The clock is set before the window opens, so the game measures exactly the 3 hours between
    // the stamp and now.
    Clock::Set(GameFixture::StartMoment());
    Open(Game("[]", Clock::ToText(GameFixture::StartMoment() - std::chrono::hours(3))));
    Shot("offline_panel");
}

TEST_F(RewardScreens, DISABLED_InventoryWithSeveralItems) {
    Open(Game(R"([{"duration": 3600, "effective": 2, "itemCount": 3}, {"duration": 14400, "effective": 2, "itemCount": 1},
                  {"duration": 7200, "effective": 3, "itemCount": 2}, {"duration": 3600, "effective": 5, "itemCount": 1},
                  {"duration": 1800, "effective": 10, "itemCount": 4}, {"duration": 600, "effective": 7, "itemCount": 1}])",
              ""));
    Find<Inventory>().Show(true);
    Shot("inventory");
    Find<Inventory>().Show(false);
    Find<Inventory>().Show(true);
    // Uses the first slot only after the list was closed and opened again, so the second picture
    // shows the reopened list after one use.
    Inventory::Instance()->Slots()[0]->Use();
    Shot("inventory_after_use");
}

TEST_F(RewardScreens, DISABLED_ShopAndFreeDiamondsCoolingDown) {
    Open(Game("[]", ""));
    Find<ShopManager>().ShowPopup(true);
    Shot("shop_free");
    Find<ShopManager>().MoveToBoth("Cash");
    Shot("shop_cash");
    Find<ShopManager>().MoveToBoth("Boosts");
    Shot("shop_boosts");
    Find<ShopManager>().MoveToBoth("Free");
    Find<GetFreeCoin>().GetFreeCash();
    // A short wait, so that the notice is drawn but still on screen when the picture is taken.
    app->RunSeconds(0.2);
    Shot("shop_free_notice");
    Find<GetFreeCoin>().GetRWCoin();
    // Moves the wall clock on by 17 s without playing them. The 1.5 s played next are longer than
    // one second, so a check made once a second comes round and the countdown shows the new time.
    Clock::Advance(std::chrono::seconds(17));
    app->RunSeconds(1.5);
    Shot("shop_free_cooling");
}
