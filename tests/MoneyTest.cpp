// Ten minutes of a restaurant run by managers, watched frame by frame the way a player sees
// it: every batch a chef drops off, every load a waiter hands in. Nothing may be created or
// lost between the floors, the cabin, the waiters and the counter, and the player is
// credited exactly what the counter took in times the income multiplier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Label.h"
#include "platform/SkeletonAnimation.h"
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
