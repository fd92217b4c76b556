// Ten minutes of a restaurant run by managers, watched frame by frame the way a player sees
// it: every batch a chef drops off, every load a waiter hands in. Nothing may be created or
// lost between the floors, the cabin, the waiters and the counter, and the player is
// credited exactly what the counter took in times the income multiplier.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/OfflinePopup.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Label.h"
#include "platform/SkeletonAnimation.h"
#include "tests/EconomyGame.h"
#include "tests/GameFixture.h"
#include "tests/ProductionConfig.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

namespace {

// Everything the line holds right now: stocks, the cabin's load, what waiters carry.
struct Ledger {
    double produced = 0;   // batches dropped off by chefs
    double handedIn = 0;   // loads handed in at the counter

    std::vector<std::string> lastClip;     // per chef
    std::vector<bool> wasCarrying;         // per waiter
    std::vector<double> lastLoad;          // per waiter

    static bool Carrying(const WaiterController& waiter) { return waiter.cashText->gameObject().activeSelf(); }

    void Watch(const std::vector<KitchenController*>& floors, const RestaurantController& restaurant) {
        std::size_t chef = 0;
        for (const KitchenController* floor : floors)
            for (const TransporterController* cook : floor->transporterController) {
                std::string clip = cook->animator->AnimationName(0);
                if (chef == lastClip.size()) lastClip.push_back(clip);
                // A chef stops carrying exactly when it drops its batch off.
                if (lastClip[chef] == "Run_02" && clip != "Run_02") produced += floor->kitchenProperties.transporterCapacity;
                lastClip[chef++] = clip;
            }
        for (std::size_t i = 0; i < restaurant.waiterController.size(); ++i) {
            const WaiterController& waiter = *restaurant.waiterController[i];
            if (i == wasCarrying.size()) {
                wasCarrying.push_back(false);
                lastLoad.push_back(0);
            }
            bool carrying = Carrying(waiter);
            if (wasCarrying[i] && !carrying) handedIn += lastLoad[i];
            wasCarrying[i] = carrying;
            lastLoad[i] = waiter.totalCashTransfer;
        }
    }

    static double Held(const std::vector<KitchenController*>& floors, const ElevatorController& elevator,
                       const RestaurantController& restaurant) {
        double held = elevator.elevatorData->cash + elevator.totalCashTransport;
        for (const KitchenController* floor : floors) held += floor->kitchenData->cash;
        for (const WaiterController* waiter : restaurant.waiterController)
            if (Carrying(*waiter)) held += waiter->totalCashTransfer;
        return held;
    }
};

}  // namespace

TEST(Money, TenMinutesOfManagedProductionCreateAndLoseNothing) {
    Configuration config = ProductionConfig::Small();
    config.boost.onlineBoostEffective = 2;
    config.kitchen.unlockPriceFactor = 2;     // batches of 10, 20, 40, 80 and 160 down the floors
    config.elevator.loadFactor = 400;         // the cabin takes 500 a trip
    config.restaurant.loadFactor = 200;       // a waiter carries 200
    std::string floors = R"([{"level": 1, "floor": 0, "cash": 5}, {"level": 10, "floor": 1, "cash": 0},
        {"level": 1, "floor": 2, "cash": 13}, {"level": 3, "floor": 3, "cash": 0}, {"level": 1, "floor": 4, "cash": 7}])";
    // Kitchen managers with walking and cooking skills; the elevator's and the counter's with
    // load expansion, so that capacities change in the middle of trips.
    using ProductionConfig::Manager;
    std::string managers = "[" + Manager(0, 1, 0, 1) + ", " + Manager(0, 2, 1, 1) + ", " + Manager(0, 1, 2, 1) + ", " +
                           Manager(0, 2, 3, 1) + ", " + Manager(0, 2, 4, 1) + ", " + Manager(1, 5, 0, 1) + ", " +
                           Manager(2, 5, 0, 1) + "]";
    std::string save = ProductionConfig::Save(
        config, R"({"kitchen": )" + floors + R"(, "profile": )" + managers +
                    R"(, "elevator": {"level": 1, "cash": 3}, "restaurant": {"level": 10}})",
        1000);
    GameFixture game(save, &config);
    game.Start();

    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    auto* restaurant = game.Get<RestaurantController>(restaurantPath);
    ASSERT_NE(elevator, nullptr);
    ASSERT_NE(restaurant, nullptr);
    const std::vector<KitchenController*>& line = restaurant->gameManager->kitchenController;
    ASSERT_EQ(line.size(), 5u);
    ASSERT_EQ(restaurant->waiterController.size(), 3u);

    const double startCash = game.database().cash;
    const double startHeld = Ledger::Held(line, *elevator, *restaurant);
    Ledger ledger;
    ledger.Watch(line, *restaurant);

    const long long frames = 10 * 60 * 60;
    for (long long frame = 1; frame <= frames; ++frame) {
        // Boosts switch on now and then and run out while loads are under way.
        if (frame % 4000 == 100) {
            for (ManagerController* slot : {elevator->managerController, restaurant->managerController,
                                            line[1]->managerController, line[4]->managerController})
                if (slot->managerProfile->state == ManagerState::Ready) slot->ManagerActivate();
        }
        game.RunFrames(1);
        ledger.Watch(line, *restaurant);
        double held = Ledger::Held(line, *elevator, *restaurant);
        if (startHeld + ledger.produced != held + ledger.handedIn) {
            ADD_FAILURE() << "frame " << frame << ": " << startHeld << " held + " << ledger.produced << " produced != "
                          << held << " held + " << ledger.handedIn << " handed in";
            break;
        }
        if (game.database().cash - startCash != 2 * ledger.handedIn) {
            ADD_FAILURE() << "frame " << frame << ": credited " << game.database().cash - startCash << " for "
                          << ledger.handedIn << " handed in at x2";
            break;
        }
    }
    // The line really ran: batches from every floor reached the counter.
    EXPECT_GT(ledger.produced, 10000);
    EXPECT_GT(ledger.handedIn, 10000);
    EXPECT_GT(game.database().cash, startCash);
}

// An hour of the same managed restaurant with the player coming and going: offline earnings
// after each return (collected as they are or doubled by a video), cash and boost items
// bought in the shop, free and video diamonds claimed. Cash changes only by what the counter
// takes in times the multiplier, the offline earnings and the shop's instant cash; diamonds
// only by the prices and the claims' bonus.
TEST(Money, AnHourOfReturnsPurchasesAndClaimsChangesCashAndDiamondsOnlyByTheirAmounts) {
    Configuration config = ProductionConfig::Small();
    config.boost.onlineBoostEffective = 2;
    config.boost.offlineBoostEffective = 3;
    config.general.minOfflineTime = 60;
    config.general.maxOfflineTime = 7200;
    config.general.instantCoinTime = 500;
    config.general.baseInstantCoin = 100;
    config.freeCash = {5, 3, 300};
    using ProductionConfig::Manager;
    std::string managers = "[" + Manager(0, 1, 0, 1) + ", " + Manager(0, 2, 1, 1) + ", " + Manager(1, 5, 0, 1) + ", " +
                           Manager(2, 5, 0, 1) + "]";
    JsonIO::Json save = JsonIO::Parse(ProductionConfig::Save(
        config, R"({"dateTime": "", "idleCash": 7, "kitchen": [{"level": 1, "floor": 0, "cash": 0}, {"level": 4, "floor": 1, "cash": 0}],
                   "profile": )" + managers + R"(, "restaurant": {"level": 10}})", 1000));
    save["diamond"] = 500;
    EconomyGame g(save.dump(), EconomyGame::QuickAds(), config);
    GameFixture& game = *g.game;

    auto* restaurant = game.Get<RestaurantController>("Canvas/SafeArea/World/Restaurant");
    const std::vector<KitchenController*>& line = restaurant->gameManager->kitchenController;
    Database& data = game.database();
    const double startCash = data.cash;
    int diamonds = data.diamond;
    double paid = 0;         // offline earnings and instant cash that have landed
    bool landing = false;    // coins of a payout are under way
    bool watching = false;   // a video plays; its reward comes as it ends
    Ledger ledger;
    ledger.Watch(line, *restaurant);

    auto frame = [&] {
        game.RunFrames(1);
        Clock::Advance(std::chrono::duration<double>(Time::deltaTime));
        ledger.Watch(line, *restaurant);
        if (!watching && data.diamond != diamonds) ADD_FAILURE() << "diamonds " << data.diamond << ", expected " << diamonds;
        if (!landing && data.cash - startCash != 2 * ledger.handedIn + paid)
            ADD_FAILURE() << "cash " << data.cash - startCash << " gained, expected " << 2 * ledger.handedIn << " + " << paid;
        return !::testing::Test::HasFailure();
    };
    auto play = [&](double seconds) {
        double end = Time::time + seconds;
        while (Time::time < end)
            if (!frame()) return;
    };
    auto payout = [&](double amount) {
        landing = true;
        play(3);
        landing = false;
        paid += amount;
    };
    // The SDK starts on its own thread: frames go on, in real time, until a video is loaded.
    auto waitForVideo = [&] {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!g.ads().GetRewardAvailable() && std::chrono::steady_clock::now() < end) {
            frame();
            std::this_thread::yield();
        }
        ASSERT_TRUE(g.ads().GetRewardAvailable());
    };
    auto watchVideo = [&] {
        watching = true;
        for (int wait = 0; wait < 10 && !game.Find(ScenePaths::houseAd); ++wait) frame();
        EXPECT_NE(game.Find(ScenePaths::houseAd), nullptr) << "no video came up";
        while (game.Find(ScenePaths::houseAd) && frame()) {}
        watching = false;
    };
    const std::string window = "Canvas/Popups/Offline/Panel/Window";
    const std::string list = "Canvas/Popups/Shop/Panel/Window/List/Content";
    const double unit = 500 * 7;   // instant cash: 500 s of the idle income

    int offlineReturns = 0, freeClaims = 0, videoClaims = 0;
    const double away[] = {600, 30, 43200, 900, -300, 1500};
    for (int cycle = 0; cycle < 6 && !::testing::Test::HasFailure(); ++cycle) {
        SCOPED_TRACE(cycle);
        play(9 * 60);
        game.Background(away[cycle]);
        bool counts = away[cycle] >= config.general.minOfflineTime;
        ASSERT_EQ(game.Find("Canvas/Popups/Offline/Panel")->activeSelf(), counts);
        if (counts) {
            double earnings = 7 * std::min(away[cycle], 7200.0) * 3;
            ASSERT_EQ(game.Get<OfflinePopup>("Canvas/Popups/Offline")->offlineCashGain, earnings);
            if (cycle % 2 == 0) {
                game.Press(window + "/Collect");
                payout(earnings);
            } else {
                waitForVideo();
                game.Press(window + "/Double");
                watchVideo();
                payout(2 * earnings);
            }
            ++offlineReturns;
        }

        game.Press("Canvas/SafeArea/BottomBar/Shop");
        GetFreeCoin& free = *game.Get<GetFreeCoin>("Canvas/Popups/Shop");
        game.Press("Canvas/Popups/Shop/Panel/Window/Free");
        if (free.FreeAvailable()) {
            game.Press(list + "/Free/Gift/Claim");
            diamonds += 5;
            ++freeClaims;
        }
        if (free.VideoAvailable()) {
            waitForVideo();
            game.Press(list + "/Free/Video/Watch");
            watchVideo();
            diamonds += 5;
            ++videoClaims;
        }
        game.Press("Canvas/Popups/Shop/Panel/Window/Cash");
        game.Press(list + "/Cash/Row0/Buy");
        game.Press("Canvas/Popups/Confirm/Box/Accept");
        diamonds -= 10;
        payout(unit);
        game.Press("Canvas/Popups/Shop/Panel/Window/Boosts");
        game.Press(list + "/Boosts/Row0/Buy");
        game.Press("Canvas/Popups/Confirm/Box/Accept");
        diamonds -= 20;
        game.Press("Canvas/Popups/Shop/Panel/Window/Close");
        play(20);
    }
    // Everything happened: four returns that counted, the free claim on both days, videos.
    EXPECT_EQ(offlineReturns, 4);
    EXPECT_EQ(freeClaims, 2);
    EXPECT_GE(videoClaims, 4);
    EXPECT_EQ(data.item.size(), 1u);
    EXPECT_EQ(data.item[0].itemCount, 6);
    EXPECT_GT(ledger.handedIn, 10000);
    EXPECT_EQ(Database::FromText(game.SavedText()).diamond, diamonds);
}
