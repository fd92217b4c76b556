// A new game played the way a new player plays it, with the shipped tuning and nothing but
// the scene's controls: the first floor bought with the start cash, the first batch cooked,
// carried and sold, every station upgraded (one level, ten, fifty on a kitchen floor, and as
// many as the cash buys), floors bought up to the first barrier, its fee paid, a video watched
// to shorten it, the barrier opened and the rating prompt shown. Fifty elevator or counter
// levels at once cost more than an hour of hand-run play earns; UpgradeTest buys those.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Image.h"
#include "platform/ads/Ads.h"
#include "tests/GrowthGame.h"

using namespace GrowthGame;

namespace {

// The player: taps what is idle, scrolls the column to reach what is out of view, opens the
// upgrade panels from the stations' level buttons.
class NewPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // Videos load at once and play for five seconds.
        ads.loadDelay = 0.2;
        ads.videoLength = 5;
        Ads::OverrideSettings(&ads);
        game.Start();
    }
    void TearDown() override { Ads::OverrideSettings(nullptr); }

    GameManager& manager() const { return *GameManager::Instance(); }
    GameProcess& process() const { return *GameProcess::Instance(); }
    double Cash() const { return game.database().cash; }
    int Floors() const { return static_cast<int>(manager().kitchenController.size()); }
    KitchenController& Floor(int i) const { return *manager().kitchenController[i]; }
    ElevatorController& Elevator() const { return *manager().elevator; }
    RestaurantController& Restaurant() const { return *manager().restaurant; }
    bool Shown(const std::string& path) const { return GrowthGame::Shown(game, path); }
    void Tap(const std::string& path) { GrowthGame::Tap(game, path); }

    // ---- running the restaurant by hand ----

    bool ChefsIdle(int floor) const {
        for (TransporterController* chef : Floor(floor).transporterController)
            if (!chef->isIdle) return false;
        return true;
    }
    bool AnyChefIdle(int floor) const {
        for (TransporterController* chef : Floor(floor).transporterController)
            if (chef->isIdle) return true;
        return false;
    }
    bool AnyWaiterIdle() const {
        for (WaiterController* waiter : Restaurant().waiterController)
            if (waiter->isIdle) return true;
        return false;
    }
    bool FloorsHoldStock() const {
        for (int i = 0; i < Floors(); ++i)
            if (Floor(i).kitchenData->cash > 0) return true;
        return false;
    }
    // A busy player: every half second taps whatever stands idle.
    void Work(double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            for (int i = 0; i < Floors(); ++i)
                if (AnyChefIdle(i)) Tap(FloorPath(i) + "/CookButton");
            if (!Elevator().transporting && FloorsHoldStock()) Tap(elevatorPath + "/SendButton");
            if (AnyWaiterIdle() && Elevator().elevatorData->cash > 0) Tap(restaurantPath + "/ServeButton");
            if (HasFatalFailure()) return;
            game.RunSeconds(0.5);
        }
    }
    void EarnUntil(double cash) {
        double limit = Time::time + 3600;
        while (Cash() < cash) {
            ASSERT_LT(Time::time, limit) << "an hour of play did not earn " << cash << " (have " << Cash() << ")";
            Work(10);
            if (HasFatalFailure()) return;
        }
    }

    // ---- the upgrade panels ----

    struct Station {
        std::string levelButton;
        std::string panel;
        Location location;
        int floor;
        int* level;
    };
    Station KitchenStation(int floor) {
        return {FloorPath(floor) + "/LevelButton", kitchenPopup, Location::Kitchen, floor,
                &Floor(floor).kitchenData->level};
    }
    Station ElevatorStation() {
        return {elevatorPath + "/LevelButton", elevatorPopup, Location::Elevator, 0,
                &Elevator().elevatorData->level};
    }
    Station RestaurantStation() {
        return {restaurantPath + "/LevelButton", restaurantPopup, Location::Restaurant, 0,
                &Restaurant().restaurantData->level};
    }

    // Opens the station's panel, chooses `step` (0: Max), earns what it costs and buys it;
    // the panel shows the step and its price, and the purchase pays exactly that.
    void BuyUpgrade(const Station& station, int step, const char* control) {
        std::string window = station.panel + "/Panel/Window";
        int expected = step;
        // Max buys at least one level.
        double needed = process().GetUpgradePrice(*station.level, std::max(step, 1), 0, station.location, station.floor);
        EarnUntil(needed);
        if (HasFatalFailure()) return;
        Open(station);
        if (HasFatalFailure()) return;
        game.Press(window + "/Steps/" + control);
        if (step == 0)
            expected = process().GetMaxUpgradeLevel(Cash(), 0, *station.level, station.location, station.floor);
        ASSERT_GE(expected, 1);
        int level = *station.level;
        double price = process().GetUpgradePrice(level, expected, 0, station.location, station.floor);
        int bonus = process().GetDiamondBonus(level + expected, level, station.location);
        EXPECT_EQ(game.Text(window + "/Buy/LevelNumber"), "Level Up x" + std::to_string(expected));
        EXPECT_EQ(game.Text(window + "/Buy/Price"), GameUtilities::Currencies::Convert(price));
        EXPECT_EQ(Shown(window + "/Bonus"), bonus > 0);
        double cash = Cash();
        int diamonds = game.database().diamond;
        game.Press(window + "/Buy");
        EXPECT_EQ(*station.level, level + expected) << station.panel;
        EXPECT_EQ(Cash(), cash - price);
        EXPECT_EQ(game.database().diamond, diamonds + bonus);
        EXPECT_EQ(game.Text(window + "/Level/Current"), "Level " + std::to_string(level + expected));
        game.Press(window + "/Close");
        EXPECT_FALSE(Shown(station.panel + "/Panel"));
    }

    // Opens a station's panel from its level button.
    void Open(const Station& station) {
        Tap(station.levelButton);
        ASSERT_TRUE(Shown(station.panel + "/Panel")) << "the level button did not open " << station.panel;
    }

    // What each station moves per second, as its panel tells the player.
    double KitchenRate() const {
        double rate = 0;
        for (int i = 0; i < Floors(); ++i)
            rate += Floor(i).kitchenProperties.totalExtraction * Floor(i).kitchenProperties.transporter;
        return rate;
    }
    double ElevatorRate() const { return Elevator().elevatorProperties.transportation; }
    double RestaurantRate() const {
        return Restaurant().restaurantProperties.transportation * Restaurant().restaurantProperties.waiter;
    }
    // The floor whose next level adds the most output for its price. The first floor is kept
    // low for a cheap jump of fifty levels later.
    int BestFloor() const {
        int best = Floors() - 1;
        double bestValue = 0;
        for (int i = 1; i < Floors(); ++i) {
            double price = process().GetUpgradePrice(Floor(i).kitchenData->level, 1, 0, Location::Kitchen, i);
            double value = Floor(i).kitchenProperties.totalExtraction / price;
            if (value > bestValue) bestValue = value, best = i;
        }
        return best;
    }
    // The player spends what the restaurant earned on the narrowest station, one level at a
    // time, and on the next floor when the kitchens are the narrowest and it is affordable.
    void Reinvest(int floorsWanted) {
        for (int purchase = 0; purchase < 500; ++purchase) {
            double kitchen = KitchenRate(), elevator = ElevatorRate(), restaurant = RestaurantRate();
            if (Floors() < floorsWanted && kitchen <= std::min(elevator, restaurant) &&
                Cash() >= process().GetFloorPrice(Floors())) {
                BuyFloor();
                continue;
            }
            Station station = kitchen <= std::min(elevator, restaurant) ? KitchenStation(BestFloor())
                              : elevator <= restaurant                   ? ElevatorStation()
                                                                         : RestaurantStation();
            if (Cash() < process().GetUpgradePrice(*station.level, 1, 0, station.location, station.floor)) return;
            Open(station);
            if (HasFatalFailure()) return;
            game.Press(station.panel + "/Panel/Window/Steps/Step1");
            game.Press(station.panel + "/Panel/Window/Buy");
            game.Press(station.panel + "/Panel/Window/Close");
        }
    }
    // The narrowest station's output per second: what the restaurant earns at best.
    double LineRate() const { return std::min({KitchenRate(), ElevatorRate(), RestaurantRate()}); }
    // Plays, spending as it earns, until the restaurant has `floors` floors and earns `rate`.
    void Grow(int floors, double rate) {
        double limit = Time::time + 3600;
        while (Floors() < floors || LineRate() < rate) {
            ASSERT_LT(Time::time, limit) << "an hour of play did not reach " << floors << " floors earning " << rate;
            Work(10);
            if (HasFatalFailure()) return;
            Reinvest(floors);
            if (HasFatalFailure()) return;
        }
    }

    void BuyFloor() {
        double price = process().GetFloorPrice(Floors());
        EarnUntil(price);
        if (HasFatalFailure()) return;
        int floors = Floors();
        double cash = Cash();
        Tap(unlockCash);
        ASSERT_EQ(Floors(), floors + 1);
        EXPECT_EQ(Cash(), cash - price);
    }

    AdSettings ads;
    GameFixture game;
};

}  // namespace

TEST_F(NewPlayer, BuildsTheRestaurantFromTheFirstTapToTheFirstBarrier) {
    const Configuration& config = game.configuration();

    // A new game: no floor, the start cash, and the pointer on the unlock button.
    ASSERT_EQ(Floors(), 0);
    EXPECT_EQ(Cash(), config.general.startCash);
    EXPECT_TRUE(Shown(unlockPanel));
    EXPECT_FALSE(Shown(barrierPanel));
    EXPECT_TRUE(Shown(unlockPanel + "/Tutorial1"));
    EXPECT_FALSE(Shown(unlockDiamond)) << "no idle income, no diamond price";
    double firstFloor = process().GetFloorPrice(0);
    EXPECT_EQ(game.Text(unlockCash + "/Price"), GameUtilities::Currencies::Convert(firstFloor));

    // Step 1: the first floor, bought with the start cash.
    Tap(unlockCash);
    ASSERT_EQ(Floors(), 1);
    EXPECT_EQ(Cash(), config.general.startCash - firstFloor);
    EXPECT_TRUE(GameManager::IsDoneTutorial(1));
    EXPECT_FALSE(Shown(unlockPanel + "/Tutorial1"));
    EXPECT_EQ(game.Text(unlockCash + "/Price"), GameUtilities::Currencies::Convert(process().GetFloorPrice(1)));
    EXPECT_EQ(game.Get<Image>(unlockCash)->sprite, "button_grey") << "the second floor is not affordable yet";

    // What the formulas say the first batch, the cabin and a waiter hold.
    double batch = process().GetKitchenProperties(Floor(0).distance, 0, 1, 1).transporterCapacity;
    double cabin = process().GetElevatorProperties(2.0f, 1).load;
    float walk = Vec3::Distance(Restaurant().gatheringPoint->position(), Restaurant().exploitedPoint->position());
    double tray = process().GetRestaurantProperties(walk, 1).loadPerWaiter;
    ASSERT_GT(batch, cabin) << "the shipped tuning was expected to overfill the first cabin";
    ASSERT_GT(cabin, tray) << "and the first cabin to need two waiters' trips";

    // Step 2: the chefs cook one batch.
    Tap(FloorPath(0) + "/CookButton");
    EXPECT_TRUE(GameManager::IsDoneTutorial(2));
    game.RunUntil([&] { return ChefsIdle(0); }, 120);
    EXPECT_EQ(Floor(0).kitchenData->cash, batch);
    EXPECT_EQ(game.Text(FloorPath(0) + "/Stock/Text"), GameUtilities::Currencies::Convert(batch));
    EXPECT_TRUE(Shown(elevatorPath + "/Tutorial3"));

    // Step 3: the elevator takes what fits in the cabin.
    Tap(elevatorPath + "/SendButton");
    EXPECT_TRUE(GameManager::IsDoneTutorial(3));
    game.RunUntil([&] { return !Elevator().transporting; }, 120);
    EXPECT_EQ(Floor(0).kitchenData->cash, batch - cabin);
    EXPECT_EQ(Elevator().elevatorData->cash, cabin);

    // Step 4: a waiter carries one tray to the counter; a second trip sells the rest.
    double cash = Cash();
    Tap(restaurantPath + "/ServeButton");
    EXPECT_TRUE(GameManager::IsDoneTutorial(4));
    game.RunUntil([&] { return AnyWaiterIdle(); }, 120);
    EXPECT_EQ(Cash(), cash + tray);
    EXPECT_EQ(game.Text(cashLabel), GameUtilities::Currencies::Convert(cash + tray));
    Tap(restaurantPath + "/ServeButton");
    game.RunUntil([&] { return AnyWaiterIdle(); }, 120);
    EXPECT_EQ(Cash(), cash + cabin);
    EXPECT_EQ(Elevator().elevatorData->cash, 0);

    // Growing: every station upgraded, each step size used, floors up to the first barrier.
    BuyUpgrade(KitchenStation(0), 1, "Step1");
    BuyUpgrade(ElevatorStation(), 1, "Step1");
    BuyUpgrade(RestaurantStation(), 1, "Step1");
    BuyUpgrade(RestaurantStation(), 10, "Step10");
    BuyUpgrade(ElevatorStation(), 10, "Step10");
    Grow(2, 0);
    BuyUpgrade(KitchenStation(1), 10, "Step10");
    Grow(config.kitchen.barrierStep, 1500);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Floors(), config.kitchen.barrierStep);
    BuyUpgrade(KitchenStation(0), 50, "Step50");
    // Max right after a purchase, while the cash buys only a few levels.
    BuyUpgrade(KitchenStation(4), 0, "StepMax");
    BuyUpgrade(ElevatorStation(), 0, "StepMax");
    BuyUpgrade(RestaurantStation(), 0, "StepMax");
    ASSERT_FALSE(HasFatalFailure());
    // Nobody runs the restaurant while the player is away: there is no idle income.
    EXPECT_EQ(game.database().current().idleCash, 0);
    EXPECT_EQ(game.Text(idleCashLabel), "0/s");

    // The first barrier: the unlock panel gives way to it.
    EXPECT_FALSE(Shown(unlockPanel));
    ASSERT_TRUE(Shown(lockedSection));
    const Configuration::Barrier& first = config.barrier[0];
    double fee = process().GetFloorPrice(Floors()) / config.kitchen.unlockBarrierFactor;
    EXPECT_EQ(game.Text(startButton + "/Price"), GameUtilities::Currencies::Convert(fee));
    EXPECT_EQ(game.Text(lockedSection + "/Time/Text"), GameUtilities::DateTime::Convert(first.unlockDuration));
    EarnUntil(fee);
    ASSERT_FALSE(HasFatalFailure());
    cash = Cash();
    Tap(startButton);
    EXPECT_EQ(Cash(), cash - fee);
    ASSERT_TRUE(Shown(processSection));
    EXPECT_EQ(game.Text(remaining), GameUtilities::DateTime::Convert(first.unlockDuration));
    EXPECT_EQ(game.Text(videoButton + "/Reduce"), "-" + GameUtilities::DateTime::Convert(first.reduceProcessTime));

    // A video takes its seconds off the timer, once it has been watched to the end.
    game.WaitForVideo();
    ASSERT_FALSE(HasFatalFailure());
    int before = game.database().current().barrier.unlockRemaining;
    Tap(videoButton);
    ASSERT_TRUE(Shown(houseAd));
    game.RunUntil([&] { return game.Find(houseAd) == nullptr; }, 30);
    int after = game.database().current().barrier.unlockRemaining;
    // The video played for its own length while the timer went on counting.
    EXPECT_NEAR(after, before - first.reduceProcessTime - ads.videoLength, 1);

    // The rest of the time runs out on its own; the opened barrier shows the rating prompt.
    game.RunUntil([&] { return Shown(openButton); }, first.unlockDuration);
    EXPECT_EQ(game.database().current().barrier.nextBarrierFloor, 2 * config.kitchen.barrierStep);
    EXPECT_FALSE(Shown(rating));
    Tap(openButton);
    EXPECT_TRUE(Shown(rating));
    EXPECT_TRUE(Shown(unlockPanel));
    EXPECT_EQ(game.Text(unlockCash + "/Price"),
              GameUtilities::Currencies::Convert(process().GetFloorPrice(config.kitchen.barrierStep)));
    std::printf("[ NewPlayer ] reached the first barrier after %.0f s of game time\n", Time::time);
}
