// The economy's formulas on a small hand-made tuning whose numbers can be followed by hand:
// floor prices with barriers, upgrade prices and affordable levels, station statistics,
// bonus levels, shop cash, manager prices and the drawing of new managers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "Assets/Scripts/GameProcess.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {

// Fills the entry field by field, so the grade comes first in a call even though it is stored
// last. The rate acts as a weight in the draw; the colours and avatar are what GradeLooks reads
// back.
Configuration::ExperienceRate Grade(Experience experience, int rate, Color text, Color border, const char* avatar) {
    Configuration::ExperienceRate grade;
    grade.rate = rate;
    grade.avatar = avatar;
    grade.textColor = text;
    grade.borderColor = border;
    grade.experience = experience;
    return grade;
}

// The braces fill SkillRate in its declared order, weight before skill, while the parameters put
// the skill first. Reordering the struct's fields would need the same change here.
Configuration::SkillRate Skill(ManagerSkill skill, int rate, const char* on, const char* off) {
    return {rate, skill, on, off};
}

// Returned by value, so a test can change its copy freely. Many expected numbers below are worked
// out from these values, and changing one here means recalculating them.
Configuration SmallTuning() {
    Configuration c;
    // With a time of 1, GetInstantCash returns the idle income itself, rounded, which lets the
    // rounding test feed it exact halves.
    c.general.instantCoinTime = 1;
    c.general.baseInstantCoin = 250;

    // unlockPriceFactor multiplies the price directly (2 doubles it per floor), but
    // upgradePriceFactor is a percentage added to 100, so 100 there also means doubling.
    auto& k = c.kitchen;
    k.maxLevel = 50;
    k.maxFloor = 30;
    k.barrierStep = 5;
    k.baseUnlockPrice = 100;
    k.baseManagerPrice = 1000;
    k.minSuperCashUnlock = 5;
    k.maxSuperCashUnlock = 50;
    k.baseCookingTime = 2;
    k.baseWalkingSpeed = 1.5f;
    k.hireManagerFactor = 1.5f;
    k.unlockPriceFactor = 2;
    k.upgradePriceFactor = 100;  // each level costs twice the one before
    k.upgradeBonusFactor = 100;  // and doubles the batch
    k.unlockBarrierFactor = 3;
    k.transporterCapacityFactor = 2;
    k.bonusTransporterLevel = {5, 10, 10};
    // Each pair is a level and the diamonds paid for it: reaching level 10 pays 5. The levels rise
    // through the list.
    k.bonus = {{10, 5}, {12, 7}, {20, 9}};

    auto& e = c.elevator;
    e.maxLevel = 20;
    // An odd base price times the hire factor 1.5 ends in a half (823 × 1.5 = 1234.5), which makes
    // the rounding visible. The upgrade price 1235 does the same for the load.
    e.baseManagerPrice = 823;
    e.baseUpgradePrice = 1235;
    e.loadFactor = 50;
    e.baseLoadingTime = 2;
    e.baseMovementSpeed = 1.5f;
    e.hireManagerFactor = 1.5f;
    e.upgradePriceFactor = 10;
    // Speed grows in a straight line, 1.5 × (1 + 0.10 × level), rather than compounding: level 3
    // gives 1.95.
    e.movementSpeedFactor = 10;
    e.upgradeLoadBonusFactor = 100;
    e.bonus = {{5, 1}};

    // loadFactor means something else here than for the elevator. The counter takes 50 as the
    // amount one waiter carries at level 1; the elevator takes 50 as a percentage on top of its
    // upgrade price.
    auto& r = c.restaurant;
    r.maxLevel = 30;
    r.baseManagerPrice = 500;
    r.baseUpgradePrice = 100;
    r.baseLoadingTime = 1;
    r.baseWalkingSpeed = 2;
    r.loadFactor = 50;
    r.hireManagerFactor = 2;
    r.upgradePriceFactor = 100;
    r.upgradeLoadBonusFactor = 50;
    r.bonusWaiterLevel = {2, 3, 7};
    r.bonus = {{10, 3}, {20, 4}};

    // Equal weights give the skills a station can use the same chance. LoadExpansion has to stay
    // last, because SkillIcons removes the last entry and then asks for that skill.
    c.skillRate = {
        Skill(ManagerSkill::UpgradeCost, 10, "cost_on", "cost_off"),
        Skill(ManagerSkill::WalkingSpeed, 10, "walk_on", "walk_off"),
        Skill(ManagerSkill::CookingSpeed, 10, "cook_on", "cook_off"),
        Skill(ManagerSkill::LoadingSpeed, 10, "load_on", "load_off"),
        Skill(ManagerSkill::MovementSpeed, 10, "move_on", "move_off"),
        Skill(ManagerSkill::LoadExpansion, 10, "expand_on", "expand_off"),
    };
    // The weights add up to 100, so they read as percentages. Master has to stay last, because
    // GradeLooks drops the last entry and then looks Master up.
    c.experienceRate = {
        Grade(Experience::Junior, 50, {0.9f, 0.9f, 0.9f, 1}, {0.3f, 0.3f, 0.3f, 1}, "junior"),
        Grade(Experience::Senior, 30, {0.4f, 0.8f, 0.3f, 1}, {0.1f, 0.3f, 0.1f, 1}, "senior"),
        Grade(Experience::Expert, 15, {0.2f, 0.6f, 1, 1}, {0, 0.2f, 0.4f, 1}, "expert"),
        Grade(Experience::Master, 5, {1, 0.8f, 0.1f, 1}, {0.5f, 0.3f, 0, 1}, "master"),
    };
    // The numbers in an entry are strength, cooldown and duration, in that order: a Junior's
    // UpgradeCost takes 10 percent off, with a cooldown of 600 and a duration of 60.
    c.skillEffective = {
        {10, 600, 60, ManagerSkill::UpgradeCost, Experience::Junior},
        {5, 300, 240, ManagerSkill::LoadingSpeed, Experience::Master},
        {99, 1, 1, ManagerSkill::UpgradeCost, Experience::Junior},  // shadowed by the first entry
    };
    return c;
}

// GoogleTest builds a new fixture object for each test, so changes a test makes to config or the
// scene do not reach the next one.
class GameProcessTest : public ::testing::Test {
protected:
    // The scene is made current before the component is added to it. The component gets a pointer
    // to the fixture's config, not a copy, so a test that edits config changes the result of its
    // next gp call.
    GameProcessTest() {
        Scene::SetCurrent(&scene);
        gp = scene.CreateObject("GameProcess")->AddComponent<GameProcess>();
        gp->configuration = &config;
    }
    // This body runs before the members are destroyed, so the current scene is reset while the
    // scene object still exists and no pointer to a dead scene is left for the next test.
    ~GameProcessTest() override { Scene::SetCurrent(nullptr); }

    // Declared before the scene and therefore destroyed after it, so the configuration the
    // component points to outlives the scene.
    Configuration config = SmallTuning();
    Scene scene{"Test"};
    // The pointer AddComponent returned; the fixture does not delete it.
    GameProcess* gp = nullptr;
};

TEST_F(GameProcessTest, TheSceneComponentIsTheInstance) {
    EXPECT_EQ(GameProcess::Instance(), gp);
}

// ---- floor prices ----

TEST_F(GameProcessTest, FloorPricesGrowPerFloorAndOnceMorePerBarrier) {
    // The price is base × 2^floor × 3^(floor / 5) with whole-number division. Floor 9 is still
    // behind one barrier: 100 × 512 × 3 = 153600. The results are whole numbers a double holds
    // exactly, so comparing with == is sound.
    struct { int floor; double price; } cases[] = {
        {0, 100},      // the first floor costs the base price
        {1, 200},
        {4, 1600},
        {5, 9600},     // behind the first barrier: 100 × 2^5 × 3
        {9, 153600},
        {10, 921600},  // two barriers: 100 × 2^10 × 3^2
    };
    for (auto c : cases) EXPECT_EQ(gp->GetFloorPrice(c.floor), c.price) << "floor " << c.floor;
    // The floors either side of a barrier differ by both factors.
    EXPECT_EQ(gp->GetFloorPrice(5) / gp->GetFloorPrice(4), 2.0 * 3.0);
}

// The overload with a second argument takes idle income per second and returns diamonds: floor
// price / income / 60, cut to whole minutes and held between 5 and 50.
TEST_F(GameProcessTest, DiamondPriceIsMinutesOfIdleIncomeWithinBounds) {
    EXPECT_EQ(gp->GetFloorPrice(0, 0.1), 16);   // 100 / 0.1 / 60 = 16.7 minutes, truncated
    EXPECT_EQ(gp->GetFloorPrice(0, 0.5), 5);    // 3.3 minutes: the lowest price
    EXPECT_EQ(gp->GetFloorPrice(0, 0.01), 50);  // 166 minutes: the highest price
    // Dividing by zero income would give infinity and so the highest price; the expected answer is
    // the lowest one instead.
    EXPECT_EQ(gp->GetFloorPrice(0, 0.0), 5);    // no idle income at all
    // 16 minutes is under the minimum of 20 and over the maximum of 10, so the result shows which
    // bound is tested first. std::clamp would not do here, as its behaviour is undefined when the
    // bounds are crossed.
    config.kitchen.minSuperCashUnlock = 20;
    config.kitchen.maxSuperCashUnlock = 10;
    EXPECT_EQ(gp->GetFloorPrice(0, 0.1), 20);   // crossed bounds: below the minimum the minimum wins
}

// The factor 1.5 is exact in binary, so these products are true ties. Rounding halves away from
// zero, as std::round does, would give 1235 and 3707 in the first two checks.
TEST_F(GameProcessTest, WholeAmountsRoundHalfToEven) {
    config.kitchen.unlockPriceFactor = 1.5f;
    config.kitchen.baseUnlockPrice = 823;
    EXPECT_EQ(gp->GetFloorPrice(1), 1234);   // 1234.5
    config.kitchen.baseUnlockPrice = 2471;
    EXPECT_EQ(gp->GetFloorPrice(1), 3706);   // 3706.5
    EXPECT_EQ(gp->GetInstantCash(1234.5), 1234);
    // This tie goes up to the even neighbour, which rules out plain truncation.
    EXPECT_EQ(gp->GetInstantCash(1235.5), 1236);
    EXPECT_EQ(gp->GetManagerPrice(1, Location::Elevator), 1234);  // 823 × 1.5
    EXPECT_EQ(gp->GetElevatorProperties(1.65f, 1).load, 1852);    // 1.5 × 1235 = 1852.5
}

// ---- upgrades ----

TEST_F(GameProcessTest, UpgradePriceIsTheSumOfTheLevelsBought) {
    // The arguments are current level, levels to buy, percent off, station and floor. Going up
    // from level L costs base × growth^L, so the step from level 1 costs 100 × 2 = 200.
    EXPECT_EQ(gp->GetUpgradePrice(1, 1, 0, Location::Restaurant, 0), 200);
    EXPECT_EQ(gp->GetUpgradePrice(1, 3, 0, Location::Restaurant, 0), 200 + 400 + 800);
    // A kitchen floor's upgrades scale with that floor's price.
    EXPECT_EQ(gp->GetUpgradePrice(1, 1, 0, Location::Kitchen, 0), 200);
    // Floor 5 costs 9600, and the steps from levels 2 and 3 multiply that by 2^2 and 2^3, 115200
    // in total.
    EXPECT_EQ(gp->GetUpgradePrice(2, 2, 0, Location::Kitchen, 5), 9600.0 * (4 + 8));
    // The growth 1.1 is a single-precision number (1.10000002...): 1358.50003 rounds up.
    EXPECT_EQ(gp->GetUpgradePrice(1, 1, 0, Location::Elevator, 0), 1359);
}

TEST_F(GameProcessTest, UpgradeCostSkillTakesItsPercentOffTheRoundedPrice) {
    EXPECT_EQ(gp->GetUpgradePrice(0, 1, 0, Location::Elevator, 0), 1235);
    // The sum is rounded first and the discount taken afterwards, so the result may keep a
    // fraction: 1235 × 0.9 = 1111.5. Rounding once more at the end would break this.
    EXPECT_EQ(gp->GetUpgradePrice(0, 1, 10, Location::Elevator, 0), 1111.5);
    EXPECT_EQ(gp->GetUpgradePrice(1, 3, 50, Location::Restaurant, 0), 700);
}

// The reverse of GetUpgradePrice: the largest number of levels whose summed price fits the cash.
// With 1500 at level 1, three levels cost 1400 and a fourth would add 1600.
TEST_F(GameProcessTest, AffordableLevels) {
    struct { double cash; int reduce; int level; int levels; } cases[] = {
        {0, 0, 1, 0},
        {199, 0, 1, 0},      // just short of the next level
        {200, 0, 1, 1},
        {1500, 0, 1, 3},     // 200 + 400 + 800
        {150, 50, 1, 1},     // half price: 100 + 200 would need 300
        {1e12, 0, 1, 29},    // never past the top level (30)
        {1e12, 0, 27, 3},
        {1e12, 0, 30, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(gp->GetMaxUpgradeLevel(c.cash, c.reduce, c.level, Location::Restaurant, 0), c.levels)
            << "cash " << c.cash << ", reduce " << c.reduce << ", level " << c.level;
    // A kitchen floor uses its own floor's prices (level 1 of floor 5 costs 19200).
    EXPECT_EQ(gp->GetMaxUpgradeLevel(19199, 0, 1, Location::Kitchen, 5), 0);
    EXPECT_EQ(gp->GetMaxUpgradeLevel(19200, 0, 1, Location::Kitchen, 5), 1);
}

TEST_F(GameProcessTest, AffordableLevelsStopAtTheTopEvenBeyondTheIntRange) {
    // With a growth of a few millionths per level a fortune buys billions of levels.
    config.restaurant.upgradePriceFactor = 0.00002f;
    // The growth ends up just above 1. Floats next to 1 lie about 0.00000012 apart, so a much
    // smaller factor would round to exactly 1 and make the logarithm below zero.
    float r = (config.restaurant.upgradePriceFactor + 100.0f) / 100.0f;
    double one = gp->GetUpgradePrice(1, 1, 0, Location::Restaurant, 0);
    // Checks the test's own premise: solving the price sum for the level count gives about 2.8
    // billion, more than an int holds. Converting that to int before limiting it is undefined in
    // C++, so the limit has to come first.
    ASSERT_GT(std::log(1e300 / one * (r - 1.0f) + 1) / std::log(static_cast<double>(r)), 2147483647.0);
    EXPECT_EQ(gp->GetMaxUpgradeLevel(1e300, 0, 1, Location::Restaurant, 0), 29);
}

TEST_F(GameProcessTest, HighestLevelPerStation) {
    EXPECT_EQ(gp->GetMaxLevel(Location::Kitchen), 50);
    EXPECT_EQ(gp->GetMaxLevel(Location::Elevator), 20);
    EXPECT_EQ(gp->GetMaxLevel(Location::Restaurant), 30);
    // An unknown station gets the kitchen's top level, whereas GetManagerPrice answers 0 for one.
    EXPECT_EQ(gp->GetMaxLevel(static_cast<Location>(9)), 50);
}

// ---- station statistics ----

TEST_F(GameProcessTest, KitchenFloorStatistics) {
    // The arguments start with walking distance, floor and level. A distance of 3 at speed 1.5 is
    // 2 s each way, so a batch takes 2 + 4 = 6 s and 200 / 6 is cut to 33.
    KitchenProperties first = gp->GetKitchenProperties(3, 0, 1, 1);
    EXPECT_EQ(first.transporterCapacity, 200);  // 100 × 2 / 2^0
    EXPECT_EQ(first.workingSpeed, 100);
    EXPECT_EQ(first.walkingSpeed, 1.5f);
    EXPECT_EQ(first.totalExtraction, 33);       // 200 per 2 s cooking + 4 s walking
    EXPECT_EQ(first.transporter, 1);

    KitchenProperties deeper = gp->GetKitchenProperties(3, 1, 3, 1);
    EXPECT_EQ(deeper.transporterCapacity, 800);  // 200 × 2 / 2^1 × 2^2
    EXPECT_EQ(deeper.workingSpeed, 400);
    EXPECT_EQ(deeper.totalExtraction, 133);

    // Dividing by 2^floor cancels the growth of the floor price, leaving just the barrier factor:
    // 200 × 3 = 600.
    EXPECT_EQ(gp->GetKitchenProperties(3, 5, 1, 1).transporterCapacity, 600);  // 9600 × 2 / 2^5
    EXPECT_EQ(gp->GetKitchenProperties(3, 0, 4, 1).transporter, 1);
    EXPECT_EQ(gp->GetKitchenProperties(3, 0, 9, 1).transporter, 2);
    EXPECT_EQ(gp->GetKitchenProperties(3, 0, 10, 1).transporter, 4);  // both entries at 10 count
    // With no bonus levels listed, the one transporter a floor starts with remains, even at the
    // top level.
    config.kitchen.bonusTransporterLevel.clear();
    EXPECT_EQ(gp->GetKitchenProperties(3, 0, 50, 1).transporter, 1);
}

TEST_F(GameProcessTest, ElevatorStatistics) {
    // The distance equals the speed at this level, so travel takes exactly 1 s each way and the
    // rate is easy to follow.
    ElevatorProperties first = gp->GetElevatorProperties(1.65f, 1);
    EXPECT_EQ(first.movementSpeed, 1.65f);  // level 1 already carries one step of 10 %
    EXPECT_EQ(first.load, 1852);
    EXPECT_EQ(first.loadingSpeed, 926);
    EXPECT_EQ(first.transportation, 463);   // 1852 per 2 s loading + 2 s travel

    ElevatorProperties third = gp->GetElevatorProperties(1.95f, 3);
    EXPECT_EQ(third.movementSpeed, 1.95f);
    // The growth is applied to the unrounded 1852.5. Starting from the rounded 1852 would give
    // 7408.
    EXPECT_EQ(third.load, 7410);            // 1852.5 × 2^2
    EXPECT_EQ(third.loadingSpeed, 3705);
    EXPECT_EQ(third.transportation, 1852);  // 7410 / 4 = 1852.5, to even
}

TEST_F(GameProcessTest, ElevatorSpeedIsRoundedToTwoDecimals) {
    // With 3 percent per level, level 1 gives 1.5 × 1.03 = 1.545 and level 7 gives 1.5 × 1.21 =
    // 1.815. On paper both are ties at two decimals, so the float's own error decides the outcome.
    config.elevator.movementSpeedFactor = 3;
    EXPECT_EQ(gp->GetElevatorProperties(2, 1).movementSpeed, 1.54f);  // 1.545 in single precision is below the tie
    EXPECT_EQ(gp->GetElevatorProperties(2, 7).movementSpeed, 1.82f);  // 1.815
}

TEST_F(GameProcessTest, RestaurantCounterStatistics) {
    // A distance of 3 at speed 2 takes 1.5 s each way. Level 3 has reached the bonus entries 2 and
    // 3, which add two waiters to the first.
    RestaurantProperties third = gp->GetRestaurantProperties(3, 3);
    EXPECT_EQ(third.loadPerWaiter, 112);    // 50 × 1.5^2 = 112.5, to even
    EXPECT_EQ(third.loadingSpeed, 112);
    EXPECT_EQ(third.walkingSpeed, 2);
    EXPECT_EQ(third.transportation, 22);    // 112 per 2 × 1 s handling + 3 s walking
    EXPECT_EQ(third.waiter, 3);
    EXPECT_EQ(gp->GetRestaurantProperties(3, 1).waiter, 1);
    EXPECT_EQ(gp->GetRestaurantProperties(3, 1).loadPerWaiter, 50);  // no 100 added to the load factor
}

// ---- bonus levels ----

TEST_F(GameProcessTest, BonusLevels) {
    // The next bonus lies strictly above the level, while the last one may be the level itself.
    // From the final bonus level on, next is INT_MAX and last falls back to 0, so 0 does not
    // simply mean that no bonus has been reached.
    struct { int level; int next; int last; } cases[] = {
        {1, 10, 0},   {9, 10, 0},  {10, 12, 10}, {11, 12, 10}, {12, 20, 12},
        {19, 20, 12}, {20, INT_MAX, 0}, {35, INT_MAX, 0},  // at or past the last bonus level
    };
    for (auto c : cases) {
        EXPECT_EQ(gp->GetNextBonusAtLevel(c.level, Location::Kitchen), c.next) << "level " << c.level;
        EXPECT_EQ(gp->GetLastBonusAtLevel(c.level, Location::Kitchen), c.last) << "level " << c.level;
    }
    EXPECT_EQ(gp->GetNextBonusAtLevel(4, Location::Elevator), 5);
    EXPECT_EQ(gp->GetNextBonusAtLevel(5, Location::Elevator), INT_MAX);
    EXPECT_EQ(gp->GetNextBonusAtLevel(19, Location::Restaurant), 20);
}

// The start level is left out and the end level counted, so splitting one upgrade into several
// pays the same: 9 to 10 pays 5 and 10 to 12 pays 7, together what 9 to 12 covers.
TEST_F(GameProcessTest, DiamondsForTheBonusLevelsAnUpgradeReachesOrPasses) {
    struct { int from; int to; int diamonds; } cases[] = {
        {10, 12, 7},       // level 10's own bonus was paid when it was reached
        {9, 10, 5},        // ending exactly on a bonus level counts
        {9, 20, 5 + 7 + 9},
        {10, 11, 0},
        {20, 30, 0},
        {21, 30, 0},
    };
    // The call takes the new level first and the old one second, the reverse of the table's
    // columns.
    for (auto c : cases)
        EXPECT_EQ(gp->GetDiamondBonus(c.to, c.from, Location::Kitchen), c.diamonds) << c.from << " -> " << c.to;
    EXPECT_EQ(gp->GetDiamondBonus(25, 1, Location::Restaurant), 3 + 4);
}

// ---- shop cash and manager prices ----

TEST_F(GameProcessTest, InstantCash) {
    // The base amount is a fallback for a rounded result of zero or less, not something added on
    // top: 2.5 × 1800 below gives 4500, without the 250.
    EXPECT_EQ(gp->GetInstantCash(0), 250);
    EXPECT_EQ(gp->GetInstantCash(0.4), 250);  // rounds to nothing
    EXPECT_EQ(gp->GetInstantCash(-5), 250);
    config.general.instantCoinTime = 1800;
    EXPECT_EQ(gp->GetInstantCash(2.5), 4500);
}

// The first argument is the number already hired, so 0 gives the base price and 2 gives 1000 ×
// 1.5^2 = 2250.
TEST_F(GameProcessTest, ManagerPricesGrowPerHireOfTheirKind) {
    EXPECT_EQ(gp->GetManagerPrice(0, Location::Kitchen), 1000);
    EXPECT_EQ(gp->GetManagerPrice(2, Location::Kitchen), 2250);
    EXPECT_EQ(gp->GetManagerPrice(0, Location::Elevator), 823);
    EXPECT_EQ(gp->GetManagerPrice(3, Location::Restaurant), 4000);
    EXPECT_EQ(gp->GetManagerPrice(3, static_cast<Location>(7)), 0);
}

// ---- new managers ----

TEST_F(GameProcessTest, DrawnManagersCarryOnlySkillsTheirStationUses) {
    // A fixed seed makes the outcome the same in each run, so a rare skill cannot be missed by
    // chance in one run and found in another.
    Random::Seed(20240315);
    for (Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant}) {
        std::set<ManagerSkill> seen;
        for (int i = 0; i < 600; ++i) {
            ManagerProfile profile = gp->GetManagerProfile(location, 1500, false);
            ASSERT_TRUE(Configuration::SkillAllowed(location, profile.skill))
                << "location " << static_cast<int>(location) << " skill " << static_cast<int>(profile.skill);
            seen.insert(profile.skill);
        }
        // Since the loop has already rejected skills the station cannot use, a matching count
        // means that each permitted skill was drawn at least once.
        std::size_t allowed = location == Location::Kitchen ? 3 : 4;
        EXPECT_EQ(seen.size(), allowed) << "location " << static_cast<int>(location);
    }
}

TEST_F(GameProcessTest, SpecialHireNeverDrawsTheLowestGrade) {
    Random::Seed(7);
    std::set<Experience> special, cash;
    // Master has a weight of 5 in 100, so this many draws leaves ample room for the rarest grade
    // to turn up in both sets.
    for (int i = 0; i < 2000; ++i) {
        special.insert(gp->GetManagerProfile(Location::Elevator, 0, true).experience);
        cash.insert(gp->GetManagerProfile(Location::Elevator, 0, false).experience);
    }
    EXPECT_EQ(special, (std::set<Experience>{Experience::Senior, Experience::Expert, Experience::Master}));
    EXPECT_EQ(cash.size(), 4u);
}

TEST_F(GameProcessTest, NewProfileStartsReadyAndUnassigned) {
    Random::Seed(1);
    ManagerProfile profile = gp->GetManagerProfile(Location::Restaurant, 4000, false);
    // The price is the one passed in, stored unchanged; the caller works it out beforehand.
    EXPECT_EQ(profile.price, 4000);
    EXPECT_EQ(profile.location, Location::Restaurant);
    EXPECT_FALSE(profile.assign);
    EXPECT_EQ(profile.kitchenFloor, 0);
    EXPECT_EQ(profile.remainingTime, 0);
    EXPECT_EQ(profile.lastActive, "");
    EXPECT_EQ(profile.state, ManagerState::Ready);
}

TEST_F(GameProcessTest, SeededDrawsRepeat) {
    // Alternates special and ordinary hires so that the repeat covers both kinds of draw. A source
    // of chance other than Random would make the two lists differ.
    auto draw = [&] {
        std::vector<std::pair<Experience, ManagerSkill>> hires;
        for (int i = 0; i < 50; ++i) {
            ManagerProfile p = gp->GetManagerProfile(Location::Kitchen, 0, i % 2 == 0);
            hires.emplace_back(p.experience, p.skill);
        }
        return hires;
    };
    Random::Seed(99);
    auto first = draw();
    Random::Seed(99);
    EXPECT_EQ(draw(), first);
}

TEST_F(GameProcessTest, SkillDrawFollowsTheRunningSumOfWeights) {
    // Rolls 0 to 5 land on the first entry, 6 to 9 on the second: a kitchen can only get the
    // second, the elevator only the first.
    config.skillRate = {Skill(ManagerSkill::LoadingSpeed, 5, "", ""), Skill(ManagerSkill::CookingSpeed, 5, "", "")};
    Random::Seed(3);
    // Both entries have weight, so rolls on the skill a station cannot use are bound to come up in
    // 200 rounds; none of them may end up as the result.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(gp->GetManagerProfile(Location::Kitchen, 0, false).skill, ManagerSkill::CookingSpeed);
        ASSERT_EQ(gp->GetManagerProfile(Location::Elevator, 0, false).skill, ManagerSkill::LoadingSpeed);
    }
}

// ---- look-ups ----

TEST_F(GameProcessTest, SkillNumbersComeFromTheFirstMatchingEntry) {
    // SmallTuning lists this pair twice. A search that kept the last match would return 99 here,
    // and 1 for the cooldown and duration.
    EXPECT_EQ(gp->GetManagerSkillEffective(Experience::Junior, ManagerSkill::UpgradeCost), 10);
    EXPECT_EQ(gp->GetManagerSkillCooldown(Experience::Junior, ManagerSkill::UpgradeCost), 600);
    EXPECT_EQ(gp->GetManagerSkillDuration(Experience::Junior, ManagerSkill::UpgradeCost), 60);
    EXPECT_EQ(gp->GetManagerSkillEffective(Experience::Master, ManagerSkill::LoadingSpeed), 5);
    EXPECT_EQ(gp->GetManagerSkillCooldown(Experience::Master, ManagerSkill::LoadingSpeed), 300);
    EXPECT_EQ(gp->GetManagerSkillDuration(Experience::Master, ManagerSkill::LoadingSpeed), 240);
    // A pair without an entry has no strength, duration or cooldown.
    EXPECT_EQ(gp->GetManagerSkillEffective(Experience::Senior, ManagerSkill::MovementSpeed), 0);
    EXPECT_EQ(gp->GetManagerSkillCooldown(Experience::Senior, ManagerSkill::MovementSpeed), 0);
    EXPECT_EQ(gp->GetManagerSkillDuration(Experience::Senior, ManagerSkill::MovementSpeed), 0);
}

TEST_F(GameProcessTest, GradeLooks) {
    EXPECT_EQ(gp->GetManagerTextColor(Experience::Expert), (Color{0.2f, 0.6f, 1, 1}));
    EXPECT_EQ(gp->GetManagerBorderColor(Experience::Master), (Color{0.5f, 0.3f, 0, 1}));
    EXPECT_EQ(gp->GetManagerAvatarSprite(Experience::Senior), "senior");
    config.experienceRate.pop_back();  // no Master entry any more
    // A grade without an entry gets a colour with zero alpha, which is fully transparent, and the
    // look-up does not fail.
    EXPECT_EQ(gp->GetManagerTextColor(Experience::Master), (Color{0, 0, 0, 0}));
    EXPECT_EQ(gp->GetManagerBorderColor(Experience::Master), (Color{0, 0, 0, 0}));
    EXPECT_EQ(gp->GetManagerAvatarSprite(Experience::Master), "");
}

TEST_F(GameProcessTest, SkillIcons) {
    EXPECT_EQ(gp->GetManagerSkillSprite(ManagerSkill::CookingSpeed, true), "cook_on");
    EXPECT_EQ(gp->GetManagerSkillSprite(ManagerSkill::CookingSpeed, false), "cook_off");
    config.skillRate.pop_back();
    EXPECT_EQ(gp->GetManagerSkillSprite(ManagerSkill::LoadExpansion, true), "");
}

}  // namespace
