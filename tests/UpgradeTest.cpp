// The station upgrade panels as the player meets them: the rows and their formats, the step
// controls (1, 10, 50, as many as the cash buys), the top level, bonus diamonds, a manager's
// cheaper-upgrades skill, the level-up badges on the stations and the idle income that every
// upgrade recomputes.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <memory>
#include <string>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/ElevatorPopup.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/KitchenPopup.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Numbers.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/GrowthGame.h"

using namespace GrowthGame;

namespace {

// Expected texts go through the game's own formatter, so the tests check which figure a row shows,
// not how large numbers are abbreviated.
std::string Convert(double cash) { return GameUtilities::Currencies::Convert(cash); }


// A game on `tuning` (null: the shipped one) whose current restaurant takes `restaurantJson`.
struct UpgradeGame {
    // `restaurantJson` is a list of fields without the outer braces, added after an empty
    // dateTime. `tuning` is copied, so the caller's object need not outlive the game.
    UpgradeGame(const std::string& restaurantJson, double cash, const Configuration* tuning = nullptr)
        : config(tuning ? std::make_unique<Configuration>(*tuning) : nullptr) {
        // The save is built from the same tuning the game will run on; a null `config` stands for
        // the shipped one, both here and in the fixture.
        const Configuration& c = config ? *config : *TuningAsset::Load("config.json");
        game = std::make_unique<GameFixture>(
            ProductionConfig::Save(c, R"({"dateTime": "", )" + restaurantJson + "}", cash), config.get());
        game->Start();
    }
    // These accessors go through the singletons, so they reach whichever game is running. Tests
    // that loop over cases build the game inside the loop, so one is gone before the next starts.
    GameProcess& process() const { return *GameProcess::Instance(); }
    ElevatorController& elevator() const { return *GameManager::Instance()->elevator; }
    RestaurantController& restaurant() const { return *GameManager::Instance()->restaurant; }
    KitchenController& floor(int i) const { return *GameManager::Instance()->kitchenController[i]; }
    std::string text(const std::string& path) const { return game->Text(path); }
    bool shown(const std::string& path) const { return Shown(*game, path); }
    void tap(const std::string& path) { Tap(*game, path); }
    // The button's state and its picture must agree: a green button that can't be pressed doesn't
    // count as buyable, nor does a working one drawn in another colour.
    bool buyable(const std::string& window) const {
        return game->Get<Button>(window + "/Buy")->interactable && game->Get<Image>(window + "/Buy")->sprite == "button_green";
    }
    // Counts from the start of the game, so a test compares it with an earlier count unless it
    // knows that the clip has not been played yet.
    int plays(const std::string& clip) const {
        return static_cast<int>(std::count_if(game->backend.sound.played.begin(), game->backend.sound.played.end(),
                                              [&](const SilentAudio::Played& p) { return p.clip == clip; }));
    }

    // Declared before `game` so that it is destroyed after it: the fixture is handed a bare
    // pointer to this tuning.
    std::unique_ptr<Configuration> config;
    std::unique_ptr<GameFixture> game;
};

// The elevator at `level` on the small tuning (maximum level 400, one bonus at level 10).
std::string ElevatorAt(int level) {
    // For level 5 the elevator part reads "elevator": {"level": 5, "cash": 0}. More fields can be
    // appended after a comma, as the manager test does.
    return R"("kitchen": )" + Floors(1) + R"(, "elevator": {"level": )" + std::to_string(level) + R"(, "cash": 0})";
}

std::string Gain(double value, const std::string& unit = "") { return "+" + Convert(value) + unit; }
// A speed as the panels show it: two decimals at most ("1.76", "2").
std::string TwoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    // "%.2f" always leaves a decimal point, so the loop stops there at the latest and the zeros of
    // a whole number stay: 1.80 becomes "1.8", and 100.00 becomes "100." and then "100".
    std::string shown = text;
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown;
}

}  // namespace

// ---- what the panels show ----

TEST(UpgradePanel, KitchenRowsShowTheFloorNowAndTheGainOfTheChosenStep) {
    // Two floors, both at level 5. The second is the one opened, so a panel that always read the
    // first would be caught by the floor's own figures.
    UpgradeGame g(R"("kitchen": )" + Floors(2, 5), 1e6);
    g.tap(FloorPath(1) + "/LevelButton");
    g.game->Press(kitchenWindow + "/Steps/Step10");
    // A reference into the floor, which changes when the floor is upgraded; the expected rows are
    // therefore worked out before Buy is pressed.
    const KitchenProperties& now = g.floor(1).kitchenProperties;
    // Level 15 is the present 5 plus the chosen step of 10, for the floor of index 1.
    KitchenProperties after = g.process().GetKitchenProperties(g.floor(1).distance, 1, 15, 1);
    // Gains are the difference of two computed figures, formatted afterwards. The bonus row is
    // earned by passing level 10 on the way to 15.
    const std::pair<std::string, std::string> rows[] = {
        {"/Header/Title", "Kitchen Lv.5"},
        {"/Level/Current", "Level 5"},
        {"/Level/Next", "Next boost at level 10"},
        {"/Rows/Total/Current", Convert(now.totalExtraction) + "/s"},
        {"/Rows/Total/Next", Gain(after.totalExtraction - now.totalExtraction, "/s")},
        {"/Rows/Transporter/Current", "1"},
        {"/Rows/Transporter/Next", "+1"},       // a second chef from level 10
        {"/Rows/Capacity/Current", Convert(now.transporterCapacity)},
        {"/Rows/Capacity/Next", Gain(after.transporterCapacity - now.transporterCapacity)},
        {"/Rows/Working/Current", Convert(now.workingSpeed) + "/s"},
        {"/Rows/Working/Next", Gain(after.workingSpeed - now.workingSpeed, "/s")},
        {"/Rows/Speed/Current", "1.75"},
        {"/Rows/Speed/Next", "+0"},
        {"/Buy/LevelNumber", "Level Up x10"},
        {"/Buy/Price", Convert(g.process().GetUpgradePrice(5, 10, 0, Location::Kitchen, 1))},
        {"/Bonus", "+2"},
    };
    for (const auto& [path, expected] : rows) EXPECT_EQ(g.text(kitchenWindow + path), expected) << path;
    EXPECT_TRUE(g.shown(kitchenWindow + "/Bonus"));
    // Level 5 is halfway to the boost at 10. Ten levels more would pass it, so the second fill
    // stops at full instead of going beyond.
    EXPECT_FLOAT_EQ(g.game->Get<Image>(kitchenWindow + "/Level/Bar/CurrentFill")->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(g.game->Get<Image>(kitchenWindow + "/Level/Bar/NextFill")->fillAmount, 1.0f);
    EXPECT_TRUE(g.buyable(kitchenWindow));

    // Buying pays the price and the bonus, and the floor takes its new level.
    double price = g.process().GetUpgradePrice(5, 10, 0, Location::Kitchen, 1);
    // Price and diamonds are taken before the purchase: afterwards the floor's level, and with it
    // the price on offer, is another.
    int diamonds = g.game->database().diamond;
    g.game->Press(kitchenWindow + "/Buy");
    EXPECT_EQ(g.floor(1).kitchenData->level, 15);
    // The other floor must keep its level: the purchase belongs to the floor the panel was opened
    // for.
    EXPECT_EQ(g.floor(0).kitchenData->level, 5);
    EXPECT_EQ(g.game->database().cash, 1e6 - price);
    EXPECT_EQ(g.game->database().diamond, diamonds + 2);
    EXPECT_EQ(g.floor(1).transporterController.size(), 2u);
    EXPECT_EQ(g.text(FloorPath(1) + "/LevelButton/Level"), "Level \n15");
    EXPECT_EQ(g.text(kitchenWindow + "/Header/Title"), "Kitchen Lv.15");
    // Level 15 has passed the boost at 10, so the panel now looks ahead to the one at 25.
    EXPECT_EQ(g.text(kitchenWindow + "/Level/Next"), "Next boost at level 25");
}

TEST(UpgradePanel, ElevatorAndRestaurantRowsShowTheirOwnStatistics) {
    UpgradeGame g(R"("kitchen": )" + Floors(1) + R"(, "elevator": {"level": 5, "cash": 0}, "restaurant": {"level": 5, "cash": 0})", 1e6);
    g.tap(elevatorPath + "/LevelButton");
    g.game->Press(elevatorWindow + "/Steps/Step10");
    const ElevatorProperties& lift = g.elevator().elevatorProperties;
    // 2.0 is the trip over a single floor; the four-floor test below passes 8.0, two for each
    // floor.
    ElevatorProperties lifted = g.process().GetElevatorProperties(2.0f, 15);
    // the tuning's base speed and a step of it per level
    const Configuration& tuning = *TuningAsset::Load("config.json");
    // Grows in a straight line with the level: a base of 2 with a factor of 1 percent would give 2
    // + 2 * 0.01 * 5 = 2.1 at level 5. The speed gain is subtracted first and rounded afterwards,
    // so it may differ from the difference of two rounded speeds.
    auto speedAt = [&](int level) {
        float base = tuning.elevator.baseMovementSpeed;
        return base + base * (tuning.elevator.movementSpeedFactor / 100) * static_cast<float>(level);
    };
    const std::pair<std::string, std::string> elevatorRows[] = {
        {"/Header/Title", "Elevator Lv.5"},
        {"/Rows/Total/Current", Convert(lift.transportation) + "/s"},
        {"/Rows/Total/Next", Gain(lifted.transportation - lift.transportation, "/s")},
        {"/Rows/Load/Current", Convert(lift.load)},
        {"/Rows/Load/Next", Gain(lifted.load - lift.load)},
        {"/Rows/Loading/Current", Convert(lift.loadingSpeed) + "/s"},
        {"/Rows/Loading/Next", Gain(lifted.loadingSpeed - lift.loadingSpeed, "/s")},
        {"/Rows/Speed/Current", TwoDecimals(speedAt(5))},
        {"/Rows/Speed/Next", "+" + TwoDecimals(speedAt(15) - speedAt(5))},
    };
    for (const auto& [path, expected] : elevatorRows) EXPECT_EQ(g.text(elevatorWindow + path), expected) << path;
    g.game->Press(elevatorWindow + "/Close");

    g.tap(restaurantPath + "/LevelButton");
    g.game->Press(restaurantWindow + "/Steps/Step10");
    const RestaurantProperties& counter = g.restaurant().restaurantProperties;
    // The waiters' walk is measured between the two points in the running scene, so the expected
    // figures follow the layout if it moves.
    float walk = Vec3::Distance(g.restaurant().gatheringPoint->position(), g.restaurant().exploitedPoint->position());
    RestaurantProperties served = g.process().GetRestaurantProperties(walk, 15);
    // By level 15 a second waiter has joined, while the walking speed is the same at both levels;
    // an unchanged figure reads "+0", not an empty text.
    const std::pair<std::string, std::string> restaurantRows[] = {
        {"/Header/Title", "Restaurant Lv.5"},
        {"/Rows/Total/Current", Convert(counter.transportation) + "/s"},
        {"/Rows/Total/Next", Gain(served.transportation - counter.transportation, "/s")},
        {"/Rows/Waiter/Current", "1"},
        {"/Rows/Waiter/Next", "+1"},
        {"/Rows/LoadPerWaiter/Current", Convert(counter.loadPerWaiter)},
        {"/Rows/LoadPerWaiter/Next", Gain(served.loadPerWaiter - counter.loadPerWaiter)},
        {"/Rows/Loading/Current", Convert(counter.loadingSpeed) + "/s"},
        {"/Rows/Loading/Next", Gain(served.loadingSpeed - counter.loadingSpeed, "/s")},
        {"/Rows/Speed/Current", "2"},
        {"/Rows/Speed/Next", "+0"},
    };
    for (const auto& [path, expected] : restaurantRows) EXPECT_EQ(g.text(restaurantWindow + path), expected) << path;
}

TEST(UpgradePanel, ElevatorMeasuredOverFewerFloorsShowsItsLossWithAMinus) {
    // The elevator's statistics date from its last level, over one floor; three floors later a
    // level of a longer trip carries less per second than the panel's present figure.
    UpgradeGame g(R"("kitchen": )" + Floors(1), 1e9);
    // Floors are bought by tapping, as a player would, because a save with four floors would not
    // leave the elevator with statistics taken over one.
    for (int floor = 1; floor < 4; ++floor) g.tap(unlockCash);
    ASSERT_EQ(GameManager::Instance()->kitchenController.size(), 4u);
    g.tap(elevatorPath + "/LevelButton");
    double now = g.elevator().elevatorProperties.transportation;
    // Four floors at two each make a trip of 8.0, for the next level, 2.
    double after = g.process().GetElevatorProperties(8.0f, 2).transportation;
    // The premise of the test: unless the figure really falls, the minus sign below would prove
    // nothing.
    ASSERT_LT(after, now);
    // The sign is written separately and the amount is turned positive, now - after, before it is
    // formatted.
    EXPECT_EQ(g.text(elevatorWindow + "/Rows/Total/Next"), "-" + Convert(now - after) + "/s");
    // The load still grows with the level, so one panel shows a loss and a gain together.
    EXPECT_EQ(g.text(elevatorWindow + "/Rows/Load/Next").front(), '+');
    // The loss reads in the loss colour, the gains beside it in green.
    auto colour = [&](const std::string& row) { return g.game->Get<Label>(elevatorWindow + "/Rows/" + row + "/Next")->color; };
    EXPECT_EQ(colour("Total"), ElevatorPopup::lossColor);
    EXPECT_EQ(colour("Load"), ElevatorPopup::gainColor);
    // A level later the trip is measured over every floor again: the gain is green once more.
    g.tap(elevatorWindow + "/Buy");
    // Buying recomputed the present figure over four floors, so both sides of the difference now
    // use the same trip.
    ASSERT_EQ(g.text(elevatorWindow + "/Rows/Total/Next").front(), '+');
    EXPECT_EQ(colour("Total"), ElevatorPopup::gainColor);
}

TEST(UpgradePanel, ElevatorGainWithoutFloorsIsMeasuredOverOneFloorAsItsStatistics) {
    // With no floors the trip would have no length; the expected gain uses 2.0, the trip over one
    // floor, for level 2.
    UpgradeGame g(R"("kitchen": [])", 1e9);
    g.tap(elevatorPath + "/LevelButton");
    double now = g.elevator().elevatorProperties.transportation;
    double after = g.process().GetElevatorProperties(2.0f, 2).transportation;
    EXPECT_EQ(g.text(elevatorWindow + "/Rows/Total/Next"), Gain(after - now, "/s"));
}

TEST(UpgradePanel, OnlyOpeningPlaysASound) {
    Configuration tuning = ProductionConfig::Small();
    UpgradeGame g(ElevatorAt(1), 1e6, &tuning);
    // Counted first, since the game's start may already have played the clip.
    int popups = g.plays("Popup");
    g.tap(elevatorPath + "/LevelButton");
    EXPECT_EQ(g.plays("Popup"), popups + 1);
    // Redrawn for a step, for a cash change and after buying: silently.
    g.game->Press(elevatorWindow + "/Steps/Step10");
    // SetCash takes a change and not a total, so this adds 5 and gives the open panel a reason to
    // redraw.
    GameManager::Instance()->SetCash(5);
    g.game->Press(elevatorWindow + "/Buy");
    EXPECT_EQ(g.plays("Popup"), popups + 1);
    // The purchase has a sound of its own, and it is heard once.
    EXPECT_EQ(g.plays("Upgrade"), 1);
    g.game->Press(elevatorWindow + "/Close");
    g.tap(elevatorPath + "/LevelButton");
    EXPECT_EQ(g.plays("Popup"), popups + 2);
}

TEST(UpgradePanel, ChosenStepOutlivesTheFloorItWasChosenFor) {
    Configuration tuning = ProductionConfig::Small();
    UpgradeGame g(R"("kitchen": )" + Floors(2), 1e6, &tuning);
    g.tap(FloorPath(0) + "/LevelButton");
    g.game->Press(kitchenWindow + "/Steps/Step50");
    // The marker is looked up once and kept: it is the same object after the panel closes and
    // opens for another floor.
    GameObject* handle = g.game->Find(kitchenWindow + "/Steps/Handle");
    EXPECT_EQ(handle->position(), g.game->Find(kitchenWindow + "/Steps/Step50")->position());
    g.game->Press(kitchenWindow + "/Close");
    // Closing lets go of the floor, while the chosen step stays with the panel.
    EXPECT_EQ(KitchenPopup::Instance()->kitchenController, nullptr);

    g.tap(FloorPath(1) + "/LevelButton");
    EXPECT_EQ(KitchenPopup::Instance()->kitchenController, &g.floor(1));
    EXPECT_EQ(g.text(kitchenWindow + "/Buy/LevelNumber"), "Level Up x50");
    EXPECT_EQ(handle->position(), g.game->Find(kitchenWindow + "/Steps/Step50")->position());
    g.game->Press(kitchenWindow + "/Buy");
    // Level 1 plus the remembered step of 50, bought without choosing a step again; the first
    // floor, for which it was chosen, stays at 1.
    EXPECT_EQ(g.floor(1).kitchenData->level, 51);
    EXPECT_EQ(g.floor(0).kitchenData->level, 1);
}

// ---- steps ----

TEST(UpgradePanel, EveryStepBuysItsLevelsAtItsPrice) {
    Configuration tuning = ProductionConfig::Small();
    struct Case {
        const char* control;
        int step;
    };
    // Three steps on two stations, with a new game for each pair, so every purchase starts at
    // level 1 with the full cash.
    for (Case c : {Case{"Step1", 1}, Case{"Step10", 10}, Case{"Step50", 50}}) {
        for (const std::string& window : {elevatorWindow, restaurantWindow}) {
            SCOPED_TRACE(window + " " + c.control);
            UpgradeGame g(R"("kitchen": )" + Floors(1), 1e9, &tuning);
            bool lift = window == elevatorWindow;
            Location location = lift ? Location::Elevator : Location::Restaurant;
            g.tap((lift ? elevatorPath : restaurantPath) + "/LevelButton");
            g.game->Press(window + "/Steps/" + c.control);
            // Asked for before buying, from level 1 and with no reduction; the same number is then
            // expected on the button and off the cash.
            double price = g.process().GetUpgradePrice(1, c.step, 0, location, 0);
            EXPECT_EQ(g.text(window + "/Buy/Price"), Convert(price));
            g.game->Press(window + "/Buy");
            int level = lift ? g.elevator().elevatorData->level : g.restaurant().restaurantData->level;
            EXPECT_EQ(level, 1 + c.step);
            EXPECT_EQ(g.game->database().cash, 1e9 - price);
            // The small tuning has a single bonus, at level 10. From level 1 a step of 9 or more
            // reaches it, so 10 and 50 both pay one diamond and 1 pays none.
            EXPECT_EQ(g.game->database().diamond, c.step >= 9 ? 1 : 0);
        }
    }
}

TEST(UpgradePanel, MaxStepBuysWhatTheCashReachesAndAtLeastShowsOneLevel) {
    Configuration tuning = ProductionConfig::Small();
    // A `step` of -1 means that the count is taken from GetMaxUpgradeLevel instead of being
    // written down here.
    struct Case {
        int level;
        double cash;
        int step;            // shown
        bool buyable;
    };
    // The middle case leaves the number of levels to the price curve. In the last, money is no
    // limit: from 397 the top level of 400 is three away.
    const Case cases[] = {
        {1, 50, 1, false},     // too little for one level: one level, greyed out
        {1, 1e4, -1, true},    // as many as 10 000 buys
        {397, 1e300, 3, true}, // capped by the top level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UpgradeGame g(ElevatorAt(c.level), c.cash, &tuning);
        g.tap(elevatorPath + "/LevelButton");
        g.game->Press(elevatorWindow + "/Steps/StepMax");
        int step = c.step > 0 ? c.step : g.process().GetMaxUpgradeLevel(c.cash, 0, c.level, Location::Elevator, 0);
        // Guards the looked-up count: with zero levels the case would no longer test a purchase.
        ASSERT_GE(step, 1);
        EXPECT_EQ(g.text(elevatorWindow + "/Buy/LevelNumber"), "Level Up x" + std::to_string(step));
        double price = g.process().GetUpgradePrice(c.level, step, 0, Location::Elevator, 0);
        EXPECT_EQ(g.text(elevatorWindow + "/Buy/Price"), Convert(price));
        EXPECT_EQ(g.buyable(elevatorWindow), c.buyable);
        // Pressed in the greyed-out case too, where level and cash must both stay as they were.
        g.game->Press(elevatorWindow + "/Buy");
        EXPECT_EQ(g.elevator().elevatorData->level, c.buyable ? c.level + step : c.level);
        // At 1e300 a price below roughly 1e283 disappears in rounding, so in that case it is the
        // level check above that shows the purchase.
        EXPECT_EQ(g.game->database().cash, c.buyable ? c.cash - price : c.cash);
    }
}

TEST(UpgradePanel, StepsPastTheTopLevelAreShownButCannotBeBought) {
    Configuration tuning = ProductionConfig::Small();
    // From 395 these lead to 405 and 445, past the top level of 400. Unlike the Max step they are
    // not cut down to fit, so the panel keeps showing the full step and its price.
    for (auto [control, step] : {std::pair{"Step10", 10}, std::pair{"Step50", 50}}) {
        SCOPED_TRACE(control);
        UpgradeGame g(ElevatorAt(395), 1e300, &tuning);
        g.tap(elevatorPath + "/LevelButton");
        g.game->Press(elevatorWindow + "/Steps/" + control);
        EXPECT_EQ(g.text(elevatorWindow + "/Buy/LevelNumber"), "Level Up x" + std::to_string(step));
        EXPECT_EQ(g.text(elevatorWindow + "/Buy/Price"), Convert(g.process().GetUpgradePrice(395, step, 0, Location::Elevator, 0)));
        EXPECT_FALSE(g.buyable(elevatorWindow));
        g.game->Press(elevatorWindow + "/Buy");
        // No part of the step is bought either: the five levels still free are not taken.
        EXPECT_EQ(g.elevator().elevatorData->level, 395);
        EXPECT_EQ(g.game->database().cash, 1e300);
    }
}

TEST(UpgradePanel, AtTheTopLevelEveryGainReadsMaxAndNothingMoreCanBeBought) {
    Configuration tuning = ProductionConfig::Small();
    // One level below the top, so a single purchase with the step the panel opens with arrives at
    // 400 while the panel is open.
    UpgradeGame g(ElevatorAt(399), 1e300, &tuning);
    g.tap(elevatorPath + "/LevelButton");
    g.game->Press(elevatorWindow + "/Buy");
    ASSERT_EQ(g.elevator().elevatorData->level, 400);
    for (const char* row : {"Total", "Load", "Loading", "Speed"})
        EXPECT_EQ(g.text(elevatorWindow + "/Rows/" + row + "/Next"), "Max") << row;
    EXPECT_EQ(g.text(elevatorWindow + "/Buy/LevelNumber"), "Max");
    EXPECT_EQ(g.text(elevatorWindow + "/Buy/Price"), "0");
    EXPECT_EQ(g.text(elevatorWindow + "/Level/Next"), "Boost maximum.");
    EXPECT_FALSE(g.buyable(elevatorWindow));
    // Read after the purchase that reached the top, so that the second press is measured alone.
    double cash = g.game->database().cash;
    g.game->Press(elevatorWindow + "/Buy");
    EXPECT_EQ(g.game->database().cash, cash);

    // A step chosen now moves the marker and changes nothing else.
    g.game->Press(elevatorWindow + "/Steps/Step10");
    // The marker follows the press even though no step can be bought; the button must go on
    // reading "Max" and not "Level Up x10".
    EXPECT_EQ(g.game->Find(elevatorWindow + "/Steps/Handle")->position(),
              g.game->Find(elevatorWindow + "/Steps/Step10")->position());
    EXPECT_EQ(g.text(elevatorWindow + "/Buy/LevelNumber"), "Max");
}

TEST(UpgradePanel, PastTheLastBonusLevelBothFillsAreFull) {
    Configuration tuning = ProductionConfig::Small();
    // Level 12 is past the small tuning's one bonus level, 10, but far below its top level: the
    // boosts run out long before the levels do.
    UpgradeGame g(ElevatorAt(12), 1e6, &tuning);
    g.tap(elevatorPath + "/LevelButton");
    EXPECT_EQ(g.text(elevatorWindow + "/Level/Next"), "Boost maximum.");
    EXPECT_EQ(g.game->Get<Image>(elevatorWindow + "/Level/Bar/CurrentFill")->fillAmount, 1.0f);
    EXPECT_EQ(g.game->Get<Image>(elevatorWindow + "/Level/Bar/NextFill")->fillAmount, 1.0f);
}

TEST(UpgradePanel, BonusDiamondsOnlyWhenTheStepReachesABonusLevel) {
    Configuration tuning = ProductionConfig::Small();
    struct Case {
        int level;
        int bonus;
    };
    // One level is bought in each case: 9 to 10 lands on the bonus level, 10 to 11 starts from it
    // and must not pay again, and 8 to 9 stops just short.
    for (Case c : {Case{9, 1}, Case{10, 0}, Case{8, 0}}) {
        SCOPED_TRACE(c.level);
        UpgradeGame g(ElevatorAt(c.level), 1e6, &tuning);
        g.tap(elevatorPath + "/LevelButton");
        // The panel promises the bonus before the purchase, and the diamonds counted after it must
        // agree.
        EXPECT_EQ(g.shown(elevatorWindow + "/Bonus"), c.bonus > 0);
        g.game->Press(elevatorWindow + "/Buy");
        EXPECT_EQ(g.game->database().diamond, c.bonus);
    }
}

// ---- a manager's cheaper upgrades ----

TEST(UpgradePanel, UpgradeCostSkillLowersPricesUntilItEnds) {
    Configuration tuning = ProductionConfig::Small();
    // One level costs 110; 100 in hand buys it only at the skill's 20 % off.
    UpgradeGame g(ElevatorAt(1) + R"(, "profile": [)" + ProductionConfig::Manager(1, 0) + "]", 100, &tuning);
    // The third argument is the reduction in percent: 20 off a price of 110 leaves 88.
    double full = g.process().GetUpgradePrice(1, 1, 0, Location::Elevator, 0);
    double reduced = g.process().GetUpgradePrice(1, 1, 20, Location::Elevator, 0);
    // The premise: 100 in hand lies between the two prices, so the skill alone decides whether the
    // level can be bought.
    ASSERT_GT(full, 100);
    ASSERT_LE(reduced, 100);
    g.tap(elevatorPath + "/LevelButton");
    // With nothing affordable the Max step still offers one level, so the price shown is that of a
    // single level.
    g.game->Press(elevatorWindow + "/Steps/StepMax");
    EXPECT_EQ(g.text(elevatorWindow + "/Buy/Price"), Convert(full));
    EXPECT_FALSE(g.buyable(elevatorWindow));
    g.game->Press(elevatorWindow + "/Close");

    g.tap(elevatorPath + "/ManagerSlot/Activate");
    ASSERT_EQ(g.elevator().boostController->upgradeCostReduced, 20);
    // The badge on the station counts with the reduced price as well, though the cash has not
    // changed.
    EXPECT_TRUE(g.shown(elevatorPath + "/LevelButton/LevelUp1"));
    g.tap(elevatorPath + "/LevelButton");
    EXPECT_EQ(g.text(elevatorWindow + "/Buy/Price"), Convert(reduced));
    // The Max step chosen before the panel was closed is still in force, and 100 reaches one level
    // at the reduced price.
    EXPECT_EQ(g.text(elevatorWindow + "/Buy/LevelNumber"), "Level Up x1");
    EXPECT_TRUE(g.buyable(elevatorWindow));

    // The skill ends while the panel is open: full prices come back.
    g.game->RunSeconds(61);
    ASSERT_EQ(g.elevator().boostController->upgradeCostReduced, 0);
    EXPECT_EQ(g.text(elevatorWindow + "/Buy/Price"), Convert(full));
    EXPECT_FALSE(g.buyable(elevatorWindow));
    EXPECT_FALSE(g.shown(elevatorPath + "/LevelButton/LevelUp1"));
}

// ---- the stations' badges ----

TEST(UpgradePanel, StationBadgesCountTheLevelsTheCashBuys) {
    Configuration tuning = ProductionConfig::Small();
    UpgradeGame g(ElevatorAt(1), 0, &tuning);
    struct Case {
        int levels;
        bool first, second, third;
    };
    // The badges appear at 1, 10 and 50 affordable levels. The cases take both sides of each
    // threshold: 0 and 1, 9 and 10, 49 and 50.
    for (Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{9, true, false, false},
                   Case{10, true, true, false}, Case{49, true, true, false}, Case{50, true, true, true}}) {
        SCOPED_TRACE(c.levels);
        // Just enough for `levels`, and not for one more.
        double cash = c.levels == 0 ? 0 : g.process().GetUpgradePrice(1, c.levels, 0, Location::Elevator, 0) + 1;
        // SetCash adds what it is given, so the present cash is subtracted to arrive at exactly
        // `cash`.
        GameManager::Instance()->SetCash(cash - g.game->database().cash);
        // Confirms that the extra 1 did not pay for another level; otherwise the badges would be
        // checked against the wrong count.
        ASSERT_EQ(g.process().GetMaxUpgradeLevel(cash, 0, 1, Location::Elevator, 0), c.levels);
        EXPECT_EQ(g.shown(elevatorPath + "/LevelButton/LevelUp1"), c.first);
        EXPECT_EQ(g.shown(elevatorPath + "/LevelButton/LevelUp2"), c.second);
        EXPECT_EQ(g.shown(elevatorPath + "/LevelButton/LevelUp3"), c.third);
    }
}

// A floor's badge reads the price of the level it has now: bought up, the same cash buys less.
TEST(UpgradePanel, FloorBadgeFollowsTheFloorsLevel) {
    Configuration tuning = ProductionConfig::Small();
    UpgradeGame g(R"("kitchen": )" + Floors(1), 0, &tuning);
    const std::string badge = FloorPath(0) + "/LevelButton/LevelUp1";
    // Brings the cash to a given total by way of the change SetCash expects, whatever was spent
    // before.
    auto cashTo = [&](double cash) { GameManager::Instance()->SetCash(cash - g.game->database().cash); };
    // The prices of going from level 1 to 2 and from 2 to 3, both without a reduction.
    double first = g.process().GetUpgradePrice(1, 1, 0, Location::Kitchen, 0);
    double second = g.process().GetUpgradePrice(2, 1, 0, Location::Kitchen, 0);
    ASSERT_LT(first, second);
    // Exactly the price and no more: having just enough must already light the badge.
    cashTo(first);
    EXPECT_TRUE(g.shown(badge));
    g.tap(FloorPath(0) + "/LevelButton");
    g.game->Press(kitchenWindow + "/Buy");
    g.game->Press(kitchenWindow + "/Close");
    ASSERT_EQ(g.floor(0).kitchenData->level, 2);
    // The purchase spent that amount, so it is given back: the same cash that lit the badge at
    // level 1 must leave it dark at level 2.
    cashTo(first);
    EXPECT_FALSE(g.shown(badge));
    cashTo(second);
    EXPECT_TRUE(g.shown(badge));
}

// ---- idle income ----

TEST(IdleIncome, IsTheNarrowestManagedStationAfterEveryUpgrade) {
    using ProductionConfig::Manager;
    Configuration tuning = ProductionConfig::Small();
    // Half of the flow is earned while idle, a share simple enough to follow in the expected
    // figure below.
    tuning.general.idleCashRate = 50;
    struct Case {
        const char* name;
        std::string managers;
        bool earns;
    };
    // The first number of a manager is the station: 0 a floor, 1 the elevator, 2 the counter. Two
    // cases leave out one station each, and the last has all three.
    const Case cases[] = {
        {"no floor manager", Manager(1, 3) + ", " + Manager(2, 1), false},
        {"no counter manager", Manager(0, 1) + ", " + Manager(1, 3), false},
        {"every station managed", Manager(0, 1) + ", " + Manager(1, 3) + ", " + Manager(2, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeGame g(R"("idleCash": 7, "kitchen": )" + Floors(2) + R"(, "profile": [)" + c.managers + "]", 1e6, &tuning);
        // The saved income stands until something changes.
        EXPECT_EQ(g.text(idleCashLabel), "7/s");
        // The counter is upgraded in each case, managed or not, since the purchase is what makes
        // the income be worked out again.
        g.tap(restaurantPath + "/LevelButton");
        g.game->Press(restaurantWindow + "/Buy");
        double idle = g.game->database().current().idleCash;
        // A station without a manager breaks the chain from kitchen to counter, so the saved 7
        // must drop to zero instead of staying on.
        if (!c.earns) {
            EXPECT_EQ(idle, 0);
            EXPECT_EQ(g.text(idleCashLabel), "0/s");
            continue;
        }
        // Only the managed first floor counts; the second floor has no manager.
        double flow = std::min({g.floor(0).kitchenProperties.totalExtraction, g.elevator().elevatorProperties.transportation,
                                g.restaurant().restaurantProperties.transportation});
        // With a flow of zero the comparison below would hold for a game that earns nothing at
        // all.
        ASSERT_GT(flow, 0);
        // The slowest of the three stations sets the pace: a flow of 30 a second would give 30 /
        // 100 * 50 = 15.
        EXPECT_EQ(idle, Numbers::Round(flow / 100 * 50));
        EXPECT_EQ(g.text(idleCashLabel), Convert(idle) + "/s");
    }
}
