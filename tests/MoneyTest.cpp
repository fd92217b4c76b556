// Ten minutes of a restaurant run by managers, watched frame by frame the way a player sees
// it: every batch a chef drops off, every load a waiter hands in. Nothing may be created or
// lost between the floors, the cabin, the waiters and the counter, and the player is
// credited exactly what the counter took in times the income multiplier.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerItem.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "Assets/Scripts/OfflinePopup.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/SellManagerPopup.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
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

// The five floors of the money tests, with stocks to start from, and their tuning.
Configuration LineTuning() {
    Configuration config = ProductionConfig::Small();
    config.boost.onlineBoostEffective = 2;
    config.kitchen.unlockPriceFactor = 2;     // batches of 10, 20, 40, 80 and 160 down the floors
    config.elevator.loadFactor = 400;         // the cabin takes 500 a trip
    config.restaurant.loadFactor = 200;       // a waiter carries 200
    return config;
}
const char* const lineFloors = R"([{"level": 1, "floor": 0, "cash": 5}, {"level": 10, "floor": 1, "cash": 0},
    {"level": 1, "floor": 2, "cash": 13}, {"level": 3, "floor": 3, "cash": 0}, {"level": 1, "floor": 4, "cash": 7}])";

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
        double end = Time::time + 60;  // a video is a few game seconds long
        while (game.Find(ScenePaths::houseAd) && frame())
            if (Time::time > end) {
                ADD_FAILURE() << "the video did not end within 60 game seconds";
                break;
            }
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

// The roster in upheaval while the line runs: a thousand hires, assignments, unassignments,
// activations and sales in random order at every station, through the panels' own controls.
// Every frame the books must balance (what the line earned, less what hires cost, plus what
// sales paid) and every manager slot must hold a manager that is still in the roster.
TEST(Money, AThousandHiresAssignmentsAndSalesKeepTheBooksAndTheSlotsTrue) {
    Configuration config = LineTuning();
    for (float* factor : {&config.kitchen.hireManagerFactor, &config.elevator.hireManagerFactor,
                          &config.restaurant.hireManagerFactor})
        *factor = 1.001f;
    using ProductionConfig::Manager;
    std::string managers = "[" + Manager(0, 1, 0, 1) + ", " + Manager(0, 2, 1, 1) + ", " + Manager(1, 5, 0, 1) + ", " +
                           Manager(2, 5, 0, 1) + "]";
    std::string save = ProductionConfig::Save(
        config, std::string(R"({"kitchen": )") + lineFloors + R"(, "profile": )" + managers +
                    R"(, "elevator": {"level": 1, "cash": 3}, "restaurant": {"level": 10}})",
        100000);
    GameFixture game(save, &config);
    game.Start();

    GameManager& manager = *GameManager::Instance();
    ElevatorController& elevator = *manager.elevator;
    RestaurantController& restaurant = *manager.restaurant;
    const std::vector<KitchenController*>& line = manager.kitchenController;
    ManagerPopup& panel = *ManagerPopup::Instance();
    auto& sellPanel = *game.Get<SellManagerPopup>("Canvas/Popups/SellManagerPopup");
    std::list<ManagerProfile>& roster = game.database().current().profile;
    std::vector<ManagerController*> slots{elevator.managerController, restaurant.managerController};
    for (KitchenController* floor : line) slots.push_back(floor->managerController);

    const double startCash = game.database().cash;
    const double startHeld = Ledger::Held(line, elevator, restaurant);
    double spent = 0, paid = 0;
    Ledger ledger;
    ledger.Watch(line, restaurant);

    // Every slot holds a manager of the roster, assigned, or nothing; no manager is in two.
    auto slotsTrue = [&]() -> std::string {
        std::set<const ManagerProfile*> listed;
        for (const ManagerProfile& p : roster) listed.insert(&p);
        std::set<const ManagerProfile*> held;
        for (const ManagerController* slot : slots) {
            if (slot->hasManager != (slot->managerProfile != nullptr)) return "a slot's flag and manager disagree";
            if (!slot->managerProfile) continue;
            if (!listed.count(slot->managerProfile)) return "a slot holds a manager who left the roster";
            if (!slot->managerProfile->assign) return "a slot holds a manager marked unassigned";
            if (!held.insert(slot->managerProfile).second) return "a manager works at two stations";
        }
        for (const ManagerProfile& p : roster)
            if (p.assign && !held.count(&p)) return "an assigned manager is at no station";
        return "";
    };
    auto rowsIn = [](GameObject* list) {
        std::vector<ManagerItem*> rows;
        for (int i = 0; i < list->childCount(); ++i)
            if (list->GetChild(i)->activeSelf()) rows.push_back(list->GetChild(i)->GetComponent<ManagerItem>());
        return rows;
    };

    std::mt19937 rng(20261224);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int hires = 0, sales = 0, assignments = 0;
    std::size_t largest = 0;
    for (int action = 0; action < 1000; ++action) {
        int station = pick(static_cast<int>(slots.size()));
        if (station == 0) panel.Show(&elevator);
        else if (station == 1) panel.Show(&restaurant);
        else panel.Show(line[station - 2]);
        std::vector<ManagerItem*> onDuty = rowsIn(panel.assignContent);
        std::vector<ManagerItem*> waiting = rowsIn(panel.unassignContent);
        switch (pick(8)) {
            case 0:
            case 1: {
                Location kind = station == 0 ? Location::Elevator : station == 1 ? Location::Restaurant : Location::Kitchen;
                Restaurant& place = game.database().current();
                int count = kind == Location::Elevator ? place.elevatorRecruitment
                            : kind == Location::Restaurant ? place.restaurantRecruitment : place.kitchenRecruitment;
                double price = GameProcess::Instance()->GetManagerPrice(count, kind);
                std::size_t before = roster.size();
                panel.HireManager(false);
                if (roster.size() > before) spent += price, ++hires;
                break;
            }
            case 2: panel.GetRWHireManager(), ++hires; break;
            case 3:
                if (!waiting.empty()) waiting[pick(static_cast<int>(waiting.size()))]->Assign(), ++assignments;
                break;
            case 4:
                if (!onDuty.empty()) onDuty[0]->Unassign();
                break;
            case 5:
                if (!onDuty.empty()) onDuty[0]->Activate();
                break;
            case 6:
                if (!waiting.empty()) {
                    ManagerItem* row = waiting[pick(static_cast<int>(waiting.size()))];
                    double price = row->profile->price;
                    row->Sell();
                    bool full = pick(2) == 0;
                    paid += Numbers::Round(full ? price : price * 0.5);
                    if (full) sellPanel.GetRWSellManager();
                    else sellPanel.Sell(false);
                    // A late reward or a second tap pays nothing more.
                    sellPanel.GetRWSellManager();
                    ++sales;
                }
                break;
            case 7:
                // Now and then a sale reaches a manager at work.
                if (!onDuty.empty() && pick(4) == 0) {
                    double price = onDuty[0]->profile->price;
                    panel.SellConfirm(onDuty[0]->profile, &onDuty[0]->gameObject());
                    paid += Numbers::Round(price * 0.5);
                    sellPanel.Sell(false);
                    ++sales;
                }
                break;
        }
        panel.Close();
        largest = std::max(largest, roster.size());
        if (std::string fault = slotsTrue(); !fault.empty()) {
            ADD_FAILURE() << "action " << action << ": " << fault;
            break;
        }

        bool balanced = true;
        for (int frame = pick(40); frame >= 0 && balanced; --frame) {
            game.RunFrames(1);
            ledger.Watch(line, restaurant);
            double held = Ledger::Held(line, elevator, restaurant);
            if (startHeld + ledger.produced != held + ledger.handedIn) {
                ADD_FAILURE() << "action " << action << ": " << startHeld << " held + " << ledger.produced
                              << " produced != " << held << " held + " << ledger.handedIn << " handed in";
                balanced = false;
            }
            double books = 2 * ledger.handedIn - spent + paid;
            if (game.database().cash - startCash != books) {
                ADD_FAILURE() << "action " << action << ": cash moved by " << game.database().cash - startCash
                              << ", the books say " << books;
                balanced = false;
            }
            if (std::string fault = slotsTrue(); !fault.empty()) {
                ADD_FAILURE() << "action " << action << ": " << fault;
                balanced = false;
            }
        }
        if (!balanced) break;
    }
    // The roster really moved and the line really ran.
    EXPECT_GT(hires, 150);
    EXPECT_GT(sales, 80);
    EXPECT_GT(assignments, 80);
    EXPECT_GT(largest, 20u);
    EXPECT_GT(ledger.handedIn, 10000);
}
