// The production line played headlessly in the real game scene: chefs cook batches on their
// floors, the elevator carries them up, waiters turn them into cash, and managers keep each
// station working. Saves and a small tuning record give round numbers (tests/ProductionConfig.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Time.h"
#include "tests/GameFixture.h"
#include "tests/ProductionConfig.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

namespace {

// Floors at level 1 holding `stocks`, as the save lists them.
std::string Floors(std::initializer_list<double> stocks) {
    std::string list;
    // Floor numbers come from the position in the list, so the first stock belongs to floor 0.
    // Floors({30, 0}) lists floor 0 with cash 30 and floor 1 with cash 0.
    int floor = 0;
    for (double cash : stocks) {
        if (!list.empty()) list += ", ";
        list += R"({"level": 1, "floor": )" + std::to_string(floor++) + R"(, "cash": )" + Numbers::ToText(cash) + "}";
    }
    return "[" + list + "]";
}

using ProductionConfig::Manager;

// True for a floor without chefs as well, since all_of holds on an empty list. Used as a RunUntil
// condition, it would then end the wait at once, so the tests check the number of chefs where it
// matters.
bool AllChefsIdle(const KitchenController& floor) {
    return std::all_of(floor.transporterController.begin(), floor.transporterController.end(),
                       [](const TransporterController* chef) { return chef->isIdle; });
}

bool AllWaitersIdle(const RestaurantController& restaurant) {
    return std::all_of(restaurant.waiterController.begin(), restaurant.waiterController.end(),
                       [](const WaiterController* waiter) { return waiter->isIdle; });
}

}  // namespace

// ---- chefs ----

TEST(Kitchen, OneStartCommandGivesEachIdleChefExactlyOneBatch) {
    Configuration config = ProductionConfig::Small();
    // The game is handed the address of config, so config is declared first and is destroyed only
    // after the game.
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({0}) + "}"), &config);
    game.Start();
    auto* floor = game.Get<KitchenController>(FloorPath(0));
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->transporterController.size(), 2u);
    EXPECT_EQ(game.Text(FloorPath(0) + "/Number/Text"), "1");
    EXPECT_EQ(game.Text(FloorPath(0) + "/LevelButton/Level"), "Level \n1");

    // The time is taken before the press, so the span measured below includes the frame in which
    // the chefs set out.
    double pressed = Time::time;
    game.Press(FloorPath(0) + "/CookButton");
    game.RunSeconds(1);
    // Cooking alone takes 2 s, so one second after the first press neither chef can be back. If
    // this press were kept for later, the stock would climb past 20.
    game.Press(FloorPath(0) + "/CookButton");  // both chefs are out: this changes nothing
    game.RunUntil([&] { return floor->kitchenData->cash > 0; });
    // Chef 1 rests 0.2 to the right of the gathering point, so it is back first: its walk to
    // the stove and the stove to the gathering point at 2 units a second, and 2 s of
    // cooking, in whole frames.
    const TransporterController& chef1 = *floor->transporterController[1];
    // With the walk summed up in units, half of it is the time in seconds. A walk of 4 units would
    // give 4 / 2 + 2 = 4 s, and three frames of slack cover the rounding up of each leg and of the
    // cooking to whole frames.
    float walked = Vec3::Distance(chef1.restingPosition, chef1.exploitedPoint) + floor->distance;
    EXPECT_NEAR(Time::time - pressed, walked / 2 + 2, 3.0 / 60);
    game.RunUntil([&] { return AllChefsIdle(*floor); });
    // Two chefs with one batch each make 20, which is 10 a batch.
    EXPECT_EQ(floor->kitchenData->cash, 20);
    EXPECT_EQ(game.Text(FloorPath(0) + "/Stock/Text"), "20");

    // Playing on after both are idle shows that no chef sets out again by itself, as another batch
    // would raise the stock above 20.
    game.RunSeconds(30);
    EXPECT_EQ(floor->kitchenData->cash, 20);
    // Each chef came back to its own resting spot, facing the way it started.
    for (TransporterController* chef : floor->transporterController) {
        // The comparison is exact on purpose: a chef has to end on the resting position itself,
        // because a small error left after each trip could add up over many trips.
        EXPECT_EQ(chef->gameObject().localPosition(), chef->restingPosition);
        EXPECT_EQ(chef->animator->gameObject().localEulerAngles.y, 0);
        EXPECT_EQ(chef->animator->AnimationName(0), "Idle_01");
    }
}

TEST(Kitchen, UpgradeAddsAChefThatStaysIdleWithoutAManager) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({0}) + "}"), &config);
    game.Start();
    auto* floor = game.Get<KitchenController>(FloorPath(0));
    // The level is written straight into the floor's record, without paying for it. Upgrade then
    // has to bring the number of chefs and the level label in line with that record.
    floor->kitchenData->level = 10;
    floor->Upgrade();
    ASSERT_EQ(floor->transporterController.size(), 3u);
    Vec3 gathering = floor->gatheringPoint->position();
    Vec3 chef2 = floor->transporterController[2]->gameObject().position();
    // Resting spots are 0.2 apart, counted from the gathering point, so the chef at index 2 stands
    // 2 x 0.2 = 0.4 to the right of it.
    EXPECT_NEAR(chef2.x - gathering.x, 0.4f, 1e-5f);
    EXPECT_NEAR(chef2.y, gathering.y, 1e-5f);
    EXPECT_EQ(game.Text(FloorPath(0) + "/LevelButton/Level"), "Level \n10");
    game.RunSeconds(20);
    EXPECT_TRUE(floor->transporterController[2]->isIdle);
    EXPECT_EQ(floor->kitchenData->cash, 0);
}

// ---- elevator ----

TEST(Elevator, LoadsFloorsInOrderUntilTheCabinIsFull) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({30, 0, 90, 50}) + "}"), &config);
    game.Start();
    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    GameObject* cabin = game.Find(cabinPath);
    ASSERT_NE(elevator, nullptr);
    ASSERT_NE(cabin, nullptr);
    Vec3 home = cabin->position();
    // Heights are compared with == below, so the cabin must be put on a floor's exact height when
    // it stops. Merely passing close to a floor does not count as landing on it.
    auto floorHeight = [&](int i) { return game.Find(FloorPath(i))->position().y; };

    game.Press(elevatorPath + "/SendButton");
    // The trip must have begun by the time Press returns, otherwise the wait below, which ends
    // when transporting is false, could be over before the cabin moves.
    EXPECT_TRUE(elevator->transporting);
    double sent = Time::time;
    std::set<int> landedOn;
    int framesOnFloor1 = 0;
    float lowest = home.y;
    float firstFill = 0, fullestFill = 0;
    // The condition doubles as a probe: each time it is asked it samples the cabin and the gauge,
    // and only its last line decides whether the trip is over.
    game.RunUntil([&] {
        float y = cabin->position().y;
        for (int i = 0; i < 4; ++i)
            if (y == floorHeight(i)) landedOn.insert(i);
        if (y == floorHeight(1)) ++framesOnFloor1;
        lowest = std::min(lowest, y);
        float fill = elevator->productFill->RectSize().y;
        // Zero stands for "nothing seen yet", so this keeps the first height that is not zero, the
        // one shown after floor 0 was loaded: 30 / 100 x 116 = 34.8.
        if (firstFill == 0) firstFill = fill;
        fullestFill = std::max(fullestFill, fill);
        return !elevator->transporting;
    });

    EXPECT_EQ(game.database().current().kitchen[0].cash, 0);
    EXPECT_EQ(game.database().current().kitchen[1].cash, 0);
    EXPECT_EQ(game.database().current().kitchen[2].cash, 20);
    EXPECT_EQ(game.database().current().kitchen[3].cash, 50);
    EXPECT_EQ(elevator->elevatorData->cash, 100);
    EXPECT_EQ(game.Text(elevatorPath + "/Stock/Text"), "100");
    // It stood exactly on floors 0, 1 and 2, left the empty floor 1 at once, and never went
    // below floor 2 once it was full.
    EXPECT_EQ(landedOn, (std::set<int>{0, 1, 2}));
    // One sample on floor 1 means the cabin touched it and moved on in the next frame, with no
    // loading time spent on an empty stock.
    EXPECT_EQ(framesOnFloor1, 1);
    EXPECT_EQ(lowest, floorHeight(2));
    // 30 of 100 shows 34.8 units of fill, a full cabin 116.
    EXPECT_FLOAT_EQ(firstFill, 34.8f);
    EXPECT_FLOAT_EQ(fullestFill, 116);
    // 6 units down and back at 4 a second, 1 s of loading, 1 s of unloading; each of the
    // five stops and steps ends on a whole frame.
    EXPECT_NEAR(Time::time - sent, 5.0, 6.0 / 60);
    // Unlike the floors, the way home is checked with a tolerance: a squared distance of 1e-10 is
    // 0.00001 units.
    EXPECT_LT((cabin->position() - home).SqrMagnitude(), 1e-10f);
    // The whole load has been handed over, so the load count, its label, the gauge and the
    // progress display must all be back at their empty state for the next trip.
    EXPECT_EQ(elevator->totalCashTransport, 0);
    EXPECT_EQ(game.Text(cabinPath + "/Load"), "0");
    EXPECT_EQ(elevator->productFill->RectSize().y, 0);
    EXPECT_FALSE(elevator->progress->activeSelf());
}

// The elevator starts with 7 in stock, so the test can tell "nothing was added" from "the stock
// was reset to zero".
TEST(Elevator, TripOverEmptyFloorsBringsNothing) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({0, 0}) +
                                                        R"(, "elevator": {"level": 1, "cash": 7}})"),
                     &config);
    game.Start();
    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    game.Press(elevatorPath + "/SendButton");
    game.Press(elevatorPath + "/SendButton");  // a trip is running: ignored
    bool progressShown = false;
    game.RunUntil([&] {
        // Once true the flag stays true, so even a single frame of the progress display anywhere
        // in the trip is caught.
        progressShown = progressShown || elevator->progress->activeSelf();
        return !elevator->transporting;
    });
    EXPECT_FALSE(progressShown);
    EXPECT_EQ(elevator->elevatorData->cash, 7);
}

TEST(Elevator, ASmallLoadStillShowsOnTheGauge) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({1}) + "}"), &config);
    game.Start();
    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    game.Press(elevatorPath + "/SendButton");
    // Stops at the first sample with anything on board, while the cabin still holds its load. By
    // the end of the trip the gauge and the label would be empty again.
    game.RunUntil([&] { return elevator->totalCashTransport > 0; });
    // 1 of 100 would be 1.16 units of fill: it shows the least visible height instead.
    EXPECT_EQ(elevator->productFill->RectSize().y, 30);
    EXPECT_EQ(game.Text(cabinPath + "/Load"), "1");
}

TEST(Elevator, VisitsAFloorUnlockedDuringItsTrip) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({0, 0}) + "}"), &config);
    game.Start();
    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    game.Press(elevatorPath + "/SendButton");
    // At 4 units a second the cabin has gone at most 0.8 units, so the new floor appears while the
    // trip is under way and after its start.
    game.RunSeconds(0.2);
    GameManager& gameManager = *GameManager::Instance();
    gameManager.UnlockKitchen();
    ASSERT_EQ(gameManager.kitchenController.size(), 3u);
    KitchenController& added = *gameManager.kitchenController[2];
    // The new floor stands lowest, right above the barrier's place.
    EXPECT_EQ(added.gameObject().GetSiblingIndex(), 1);
    EXPECT_EQ(added.gameObject().name, "Floor3");
    EXPECT_LT(added.gameObject().position().y, game.Find(FloorPath(1))->position().y);
    EXPECT_EQ(game.database().current().kitchen.size(), 3u);
    // The addresses are compared, not the contents: the controller has to work on the record in
    // the database itself, or the cash it changes would not be in what is saved.
    EXPECT_EQ(added.kitchenData, &game.database().current().kitchen[2]);
    // The other two floors are empty, so the 40 that reaches the elevator can only have come from
    // the new floor.
    added.SetCash(40);
    game.RunUntil([&] { return !elevator->transporting; });
    EXPECT_EQ(added.kitchenData->cash, 0);
    EXPECT_EQ(elevator->elevatorData->cash, 40);
}

// ---- waiters ----

TEST(Restaurant, TwoWaitersShareWhatTheElevatorHolds) {
    // The elevator holds 50 and a waiter takes up to 40, so the first one leaves with 40 and the
    // second with the remaining 10. Together they must empty the stock and not take the same cash
    // twice.
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"elevator": {"level": 1, "cash": 50}, "restaurant": {"level": 2}})"),
                     &config);
    game.Start();
    auto* restaurant = game.Get<RestaurantController>(restaurantPath);
    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    ASSERT_EQ(restaurant->waiterController.size(), 2u);
    Vec3 counter = restaurant->gatheringPoint->position();
    EXPECT_NEAR(restaurant->waiterController[1]->gameObject().position().x, counter.x - 0.3f, 1e-5f);

    game.Press(restaurantPath + "/ServeButton");
    // A multiset ignores which waiter took which load but keeps duplicates, so two waiters both
    // carrying 40 would show up as a difference.
    std::multiset<std::string> carried;
    std::string shown[2];
    int mostLoading = 0;
    bool effectMatches = true;
    game.RunUntil([&] {
        // The highest count seen tells whether the waiters loaded at the same time: 2 means that
        // their loading overlapped, while taking turns would give 1.
        mostLoading = std::max(mostLoading, elevator->processCount);
        effectMatches = effectMatches && elevator->productFX->activeSelf() == (elevator->processCount > 0);
        for (int i = 0; i < 2; ++i) {
            Label* label = restaurant->waiterController[i]->cashText;
            std::string now = label->gameObject().activeSelf() ? label->text() : "";
            // A load is noted only when the text changes, and a hidden label counts as empty. A
            // label going from hidden to 40, staying at 40 for many frames and hiding again adds
            // 40 once.
            if (!now.empty() && now != shown[i]) carried.insert(now);
            shown[i] = now;
        }
        return AllWaitersIdle(*restaurant);
    });

    EXPECT_EQ(mostLoading, 2);
    EXPECT_TRUE(effectMatches);
    EXPECT_EQ(carried, (std::multiset<std::string>{"40", "10"}));
    EXPECT_EQ(elevator->elevatorData->cash, 0);
    EXPECT_EQ(game.database().cash, 50);
    EXPECT_EQ(game.Text(cashLabel), "50");
}

TEST(Restaurant, HandInIsCreditedTimesTheIncomeMultiplier) {
    Configuration config = ProductionConfig::Small();
    // With a multiplier of 3 and a load factor large enough for one waiter to take all 100 at
    // once, the 5 in hand become 5 + 100 x 3 = 305 in a single step.
    config.boost.onlineBoostEffective = 3;
    config.restaurant.loadFactor = 100;
    GameFixture game(ProductionConfig::Save(config, R"({"elevator": {"level": 1, "cash": 100}})", 5), &config);
    game.Start();
    auto* restaurant = game.Get<RestaurantController>(restaurantPath);
    game.Press(restaurantPath + "/ServeButton");
    // Stops at the first change of the cash, while the pop still belongs to this hand-in. Reading
    // 305 here also shows that the credit was not split.
    game.RunUntil([&] { return game.database().cash != 5; });
    EXPECT_EQ(game.database().cash, 305);
    // The pop over the counter shows what was credited.
    EXPECT_EQ(game.Text(restaurantPath + "/CashPop/CashPop/Text"), "300");
    game.RunUntil([&] { return AllWaitersIdle(*restaurant); });
    // Asked again once the waiter is back at rest, to show that the walk back does not credit the
    // same load a second time.
    EXPECT_EQ(game.database().cash, 305);
}

TEST(Restaurant, WaiterFindingNothingWalksBackEmptyHanded) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, "{}"), &config);
    game.Start();
    auto* restaurant = game.Get<RestaurantController>(restaurantPath);
    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    game.Press(restaurantPath + "/ServeButton");
    // Both flags stay set once raised, so they cover the whole trip. The test takes the Run_02
    // animation as the mark of a waiter with a load.
    bool loaded = false, carrying = false;
    game.RunUntil([&] {
        WaiterController* waiter = restaurant->waiterController[0];
        loaded = loaded || elevator->processCount > 0;
        carrying = carrying || waiter->animator->AnimationName(0) == "Run_02";
        return waiter->isIdle;
    });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(carrying);
    EXPECT_EQ(game.database().cash, 0);
}

// ---- controls ----

TEST(Stations, LevelButtonsOpenTheirUpgradePanels) {
    const std::pair<std::string, std::string> cases[] = {
        {FloorPath(0) + "/LevelButton", kitchenPopup + "/Panel"},
        {elevatorPath + "/LevelButton", elevatorPopup + "/Panel"},
        {restaurantPath + "/LevelButton", restaurantPopup + "/Panel"},
    };
    // Each button gets a game of its own, so a panel opened by one case cannot already be open in
    // the next.
    for (const auto& [button, panel] : cases) {
        SCOPED_TRACE(button);
        Configuration config = ProductionConfig::Small();
        GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({0}) + "}"), &config);
        game.Start();
        ASSERT_NE(game.Find(panel), nullptr);
        // activeInHierarchy also takes the parents into account, so a panel under a hidden popup
        // counts as closed even if its own flag is on.
        EXPECT_FALSE(game.Find(panel)->activeInHierarchy());
        game.Press(button);
        EXPECT_TRUE(game.Find(panel)->activeInHierarchy());
    }
}

// ---- managers ----

TEST(Managers, KeepTheirStationsWorkingUntilTakenOut) {
    Configuration config = ProductionConfig::Small();
    std::string save = ProductionConfig::Save(
        config, R"({"kitchen": )" + Floors({0}) + R"(, "profile": [)" + Manager(0, 1) + ", " + Manager(1, 3) + ", " +
                    Manager(2, 1) + "]}");
    GameFixture game(save, &config);
    game.Start();
    auto* floor = game.Get<KitchenController>(FloorPath(0));
    auto* elevator = game.Get<ElevatorController>(elevatorPath);
    auto* restaurant = game.Get<RestaurantController>(restaurantPath);
    for (ManagerController* slot : {floor->managerController, elevator->managerController, restaurant->managerController}) {
        EXPECT_TRUE(slot->hasManager);
        EXPECT_TRUE(slot->targetManager->activeSelf());
        EXPECT_FALSE(slot->emptyManager->activeSelf());
        EXPECT_TRUE(slot->activeButton->activeSelf());
    }
    // No button was pressed since Start, so this trip can only have been ordered by the manager.
    EXPECT_TRUE(elevator->transporting);

    // Nobody presses anything: cash keeps coming in.
    game.RunSeconds(60);
    // Two stretches are measured because the first could be filled by a single round after the
    // start. Growth in the second shows that the stations are sent out again and again.
    double first = game.database().cash;
    EXPECT_GT(first, 0);
    game.RunSeconds(60);
    EXPECT_GT(game.database().cash, first);
    EXPECT_FALSE(AllChefsIdle(*floor));

    // Taken out, each station finishes what it is doing and then rests.
    for (ManagerController* slot : {floor->managerController, elevator->managerController, restaurant->managerController})
        slot->ManagerUnassign();
    // The totals are read only after all three stations have come to rest, because work still
    // under way would go on changing the cash and the stock.
    game.RunUntil([&] { return AllChefsIdle(*floor) && !elevator->transporting && AllWaitersIdle(*restaurant); });
    double cash = game.database().cash;
    double stock = floor->kitchenData->cash;
    game.RunSeconds(60);
    EXPECT_EQ(game.database().cash, cash);
    EXPECT_EQ(floor->kitchenData->cash, stock);
    EXPECT_TRUE(floor->managerController->emptyManager->activeSelf());
}

TEST(Managers, SkillPhaseIsCaughtUpAfterARestart) {
    // One restart: the seconds between activation and restart, then the state, seconds left,
    // boost, button and time text expected right after it.
    struct Case {
        double away;
        ManagerState state;
        int remaining;
        float walkingBoost;
        bool activateShown;
        const char* timeText;
    };
    // Walking speed x2 for 60 s, then a cooldown of 300 s.
    const Case cases[] = {
        {30, ManagerState::Boosting, 30, 2, false, "30s"},
        {100, ManagerState::Cooldown, 260, 1, false, "4m20s"},
        {1000, ManagerState::Ready, 0, 1, true, ""},
    };
    // The time away is laid over 60 s of boost and 300 s of cooldown. After 30 s, 60 - 30 = 30 s
    // of boost are left; after 100 s, 360 - 100 = 260 s of cooldown, shown as 4m20s; 1000 s is
    // past both.
    for (const Case& c : cases) {
        SCOPED_TRACE("restarted " + std::to_string(c.away) + " s after activation");
        Configuration config = ProductionConfig::Small();
        std::string save = ProductionConfig::Save(
            config, R"({"kitchen": )" + Floors({0}) + R"(, "profile": [)" + Manager(0, 1) + "]}");
        GameFixture game(save, &config);
        game.Start();
        game.Press(FloorPath(0) + "/ManagerSlot/Activate");
        auto* floor = game.Get<KitchenController>(FloorPath(0));
        EXPECT_EQ(floor->boostController->walkingSpeedBoost, 2);
        EXPECT_EQ(game.Text(FloorPath(0) + "/ManagerSlot/Time"), "1m");
        EXPECT_FALSE(floor->managerController->activeButton->activeSelf());

        game.Restart(c.away);
        // The controller fetched earlier belongs to the scene from before the restart, so it has
        // to be looked up again before it is used.
        floor = game.Get<KitchenController>(FloorPath(0));
        const ManagerProfile& profile = game.database().current().profile.front();
        EXPECT_EQ(profile.state, c.state);
        EXPECT_EQ(profile.remainingTime, c.remaining);
        EXPECT_EQ(floor->boostController->walkingSpeedBoost, c.walkingBoost);
        EXPECT_EQ(floor->managerController->activeButton->activeSelf(), c.activateShown);
        EXPECT_EQ(game.Text(FloorPath(0) + "/ManagerSlot/Time"), c.timeText);
    }
}

// The second restart checks that the start of the cooldown was kept and not just the seconds left.
// Counting anew from the first restart would give 300 - 50 = 250 instead of 210.
TEST(Managers, CooldownAfterABoostThatRanOutAwayIsMeasuredFromTheBoostsEnd) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({0}) + R"(, "profile": [)" +
                                                        Manager(0, 1) + "]}"),
                     &config);
    game.Start();
    game.Press(FloorPath(0) + "/ManagerSlot/Activate");
    game.Restart(100);  // the boost ended at 60 s: 40 s into the cooldown
    EXPECT_EQ(game.database().current().profile.front().remainingTime, 260);
    game.Restart(50);   // 90 s into the cooldown
    EXPECT_EQ(game.database().current().profile.front().state, ManagerState::Cooldown);
    EXPECT_EQ(game.database().current().profile.front().remainingTime, 210);
}

TEST(Managers, BoostEndsIntoCooldownThenReady) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + Floors({0}) + R"(, "profile": [)" +
                                                        Manager(0, 2) + "]}"),
                     &config);
    game.Start();
    auto* floor = game.Get<KitchenController>(FloorPath(0));
    ManagerController& slot = *floor->managerController;
    game.Press(FloorPath(0) + "/ManagerSlot/Activate");
    EXPECT_EQ(floor->boostController->cookingSpeedBoost, 2);
    EXPECT_TRUE(slot.boostEffect->activeSelf());
    game.RunSeconds(59.5);
    // Half a second of boost is left and shows as 1s, so the text rounds up and does not read zero
    // while the boost still works.
    EXPECT_EQ(game.Text(FloorPath(0) + "/ManagerSlot/Time"), "1s");
    // Now 60.5 s after activation, half a second into the cooldown: 299.5 s are left, which round
    // up to 300 and show as 5m.
    game.RunSeconds(1);
    EXPECT_EQ(slot.managerProfile->state, ManagerState::Cooldown);
    EXPECT_EQ(floor->boostController->cookingSpeedBoost, 1);
    EXPECT_FALSE(slot.boostEffect->activeSelf());
    EXPECT_EQ(game.Text(FloorPath(0) + "/ManagerSlot/Time"), "5m");
    // This reaches 360.5 s, just past the 60 + 300 s of the whole phase.
    game.RunSeconds(300);
    EXPECT_EQ(slot.managerProfile->state, ManagerState::Ready);
    EXPECT_TRUE(slot.activeButton->activeSelf());
    EXPECT_EQ(game.Text(FloorPath(0) + "/ManagerSlot/Time"), "");
}

// ---- walks ----

namespace {

// Notes the bits of where every worker and its figure stand: in its Update, at its
// coroutines' turns in each frame's pass, and when the test asks. A coroutine may put a
// worker somewhere else in its turn.
class Onlooker : public Component {
public:
    std::vector<const TransporterController*> chefs;
    std::vector<const WaiterController*> waiters;
    // One flat list, three entries for each position in a fixed order of workers. Two runs can be
    // compared entry by entry only if they note equally often and watch the same workers.
    std::vector<std::uint32_t> notes;
    // Workers waiting to be moved, shared by all running Look coroutines. The first one to get its
    // turn moves them and empties the list.
    std::vector<GameObject*> putting;

    void Update() override { Note(); }
    void Note() {
        auto note = [&](Vec3 p) {
            for (float f : {p.x, p.y, p.z}) {
                std::uint32_t bits;
                // Copying the bytes gives the exact bits without breaking the aliasing rules.
                // Compared as floats, 0 and -0 would pass as equal.
                std::memcpy(&bits, &f, sizeof bits);
                notes.push_back(bits);
            }
        };
        for (const TransporterController* chef : chefs) {
            note(chef->gameObject().localPosition());
            note(chef->animator->gameObject().position());
        }
        for (const WaiterController* waiter : waiters) note(waiter->gameObject().position());
    }
    Coroutine Look() {
        while (true) {
            // The move happens before the note, so the new place is recorded in the same turn.
            // Clearing the list afterwards keeps the second Look from moving the same workers
            // another 0.5.
            for (GameObject* worker : putting) worker->SetLocalPosition(worker->localPosition() + Vec3{0.5f, 0, 0});
            putting.clear();
            Note();
            co_await NextFrame{};
        }
    }
};

// What one run leaves behind: the noted positions, the final game as text, and the highest number
// of walks planned at the same time after any frame.
struct Watched {
    std::vector<std::uint32_t> notes;
    std::string game;
    std::size_t mostPlanned = 0;
};

// Six floors and every station managed, watched for 20 s while floor 0's chefs set out again
// (younger than an onlooker's coroutine), the chefs of two floors are put elsewhere in the
// middle of a frame's pass, and a few frames take twice as long.
std::string SixManagedFloors(const Configuration& config) {
    std::string floors, managers = Manager(1, 3) + ", " + Manager(2, 1);
    for (int floor = 0; floor < 6; ++floor) {
        // Level 10 is where the upgrade test above gets a third chef, which gives more walks to
        // compare than floors at level 1.
        floors += std::string(floor ? ", " : "") + R"({"level": 10, "floor": )" + std::to_string(floor) + R"(, "cash": 0})";
        managers += ", " + Manager(0, 1, floor);
    }
    return ProductionConfig::Save(config, R"({"kitchen": [)" + floors + R"(], "profile": [)" + managers + "]}");
}

Watched PlayWatched(bool counted, Configuration config, const std::string& save) {
    // Set before the game is created, so that the very first walks already go the chosen way.
    Scheduler::planWalks = counted;
    GameFixture game(save, &config);
    game.Start();
    // Lets the stations get going first, so the onlooker joins while workers are already on their
    // way.
    game.RunSeconds(4);
    GameManager& manager = *GameManager::Instance();
    auto* onlooker = game.app->scene()->CreateObject("Onlooker")->AddComponent<Onlooker>();
    onlooker->wantsUpdate = true;
    for (KitchenController* floor : manager.kitchenController)
        for (const TransporterController* chef : floor->transporterController) onlooker->chefs.push_back(chef);
    for (const WaiterController* waiter : manager.restaurant->waiterController) onlooker->waiters.push_back(waiter);
    onlooker->StartCoroutine(onlooker->Look());
    for (TransporterController* chef : manager.kitchenController[0]->transporterController) {
        // Stopping the coroutines cuts the chefs off in the middle of their work, so they can no
        // longer mark themselves idle at its end. That is done by hand before they are sent out
        // again.
        chef->StopAllCoroutines();
        chef->isIdle = true;
        chef->StartWorking();
    }
    // A second Look, started after the chefs of floor 0 set out again, while the first was started
    // before. Their walks are thus seen from a coroutine older than theirs and from a younger one.
    onlooker->StartCoroutine(onlooker->Look());
    Watched watched;
    for (int frame = 0; frame < 1200; ++frame) {
        // Floor 0 is moved in frame 300 and floor 3 in frame 300 + 3 x 100 = 600. The chefs are
        // only listed here; Look moves them during the pass of the frame that follows.
        for (int floor : {0, 3})
            if (frame == 300 + floor * 100)
                for (TransporterController* chef : manager.kitchenController[floor]->transporterController)
                    onlooker->putting.push_back(&chef->gameObject());
        // Frames 700 to 703 last 1/30 s and the others 1/60 s. A walk planned to its end on even
        // frames has to cope with this change of pace.
        game.backend.frameTime = frame >= 700 && frame < 704 ? 1.0f / 30 : 1.0f / 60;
        game.RunFrames(1);
        // A third point of view, outside the frame: positions asked for between frames must be
        // right as well.
        onlooker->Note();
        watched.mostPlanned = std::max(watched.mostPlanned, game.app->scene()->scheduler().PlannedWalks());
    }
    // Copied out now, because the onlooker lives in the scene of a game that ends with this
    // function.
    watched.notes = onlooker->notes;
    watched.game = JsonIO::ToText(game.database());
    // The switch is static and outlives this game, so it is put back for the tests that run
    // afterwards.
    Scheduler::planWalks = true;
    return watched;
}

}  // namespace

// Walks counted to their end when they set out show every worker on the same points, to the
// bit, as walks stepped every frame, whoever looks and whenever: and the game plays the same.
TEST(Walks, CountedWalksStandEveryWorkerWhereSteppedWalksDo) {
    Configuration config = ProductionConfig::Small();
    std::string save = SixManagedFloors(config);
    Watched counted = PlayWatched(true, config, save);
    Watched stepped = PlayWatched(false, config, save);
    // Guards the comparison itself: if no walks were planned in the first run, two stepped runs
    // would agree and prove nothing.
    EXPECT_GT(counted.mostPlanned, 10u);
    EXPECT_EQ(stepped.mostPlanned, 0u);
    // Must hold before going on, as mismatch reads as many entries from the second list as the
    // first one has.
    ASSERT_EQ(counted.notes.size(), stepped.notes.size());
    auto differ = std::mismatch(counted.notes.begin(), counted.notes.end(), stepped.notes.begin());
    // The distance is the index of the first difference, or the full size when there is none, so a
    // failure names the place to look.
    EXPECT_EQ(differ.first - counted.notes.begin(), static_cast<long>(counted.notes.size())) << "first note that differs";
    EXPECT_EQ(counted.game, stepped.game);
    // and they did walk
    EXPECT_NE(std::set<std::uint32_t>(counted.notes.begin(), counted.notes.end()).size(), 1u);
}
