#pragma once
// The game's tuning: every number that shapes the economy and the pacing, authored in
// data/config.json and read once at start-up. The code never changes it.
#include <string>
#include <vector>

#include "Assets/Scripts/GameTypes.h"
#include "platform/Json.h"
#include "platform/Vec3.h"

class Configuration {
public:
    // Fixed bounds of sanity, far beyond anything this game is tuned for: no tuning may pass
    // them, and a save that does is damage. Between a tuning's own limits and these a save
    // stays playable, since a later tuning may lower a limit a player has already passed.
    // The largest game they allow plays in well under 256 MB and starts within a second or two
    // (bench: LargestSaveAgainstANewGame): every floor is built with its chefs and manager.
    static constexpr int floorBound = 1000;      // kitchen floors
    static constexpr int levelBound = 1000000;   // a station's level
    static constexpr int workerBound = 100;      // chefs of one floor, waiters at the counter
    static constexpr int chefBound = 10000;      // chefs of every floor together, at floorBound floors
    static constexpr int managerBound = floorBound + 100;   // hired managers, in slots or not

    // A tuning file that cannot be read or breaks a rule; what() names the file and the field
    // ("data/config.json: kitchen.barrierStep: must be at least 1").
    class Error : public JsonIO::Error {
    public:
        Error(const std::string& file, const std::string& field, const std::string& problem);
        std::string file;
    };

    struct General {
        std::string dataName;        // preference-store key of the saved game
        double startCash = 0;        // cash of a new game
        int startDiamond = 0;        // diamonds of a new game
        int idleCashRate = 0;        // percent of the bottleneck flow paid as idle income
        int minOfflineTime = 0;      // seconds away below which nothing is offered
        int maxOfflineTime = 0;      // most seconds away that are paid
        int baseInstantCoin = 0;     // instant cash while there is no idle income
        int instantCoinTime = 0;     // seconds of idle income in one unit of instant cash

        template <class V> void Fields(V& v) {
            v("dataName", dataName);
            v("startCash", startCash);
            v("startDiamond", startDiamond);
            v("idleCashRate", idleCashRate);
            v("minOfflineTime", minOfflineTime);
            v("maxOfflineTime", maxOfflineTime);
            v("baseInstantCoin", baseInstantCoin);
            v("instantCoinTime", instantCoinTime);
        }
    };

    struct Boost {
        int boostIncomeDuration = 0;     // seconds of ad boost per watched video
        int boostIncomeEffective = 0;    // income multiplier while ad boost time remains
        int boostIncomeMaxDuration = 0;  // most seconds of ad boost that can be banked
        int onlineBoostEffective = 0;    // permanent income multiplier
        int offlineBoostEffective = 0;   // permanent multiplier of offline earnings

        template <class V> void Fields(V& v) {
            v("boostIncomeDuration", boostIncomeDuration);
            v("boostIncomeEffective", boostIncomeEffective);
            v("boostIncomeMaxDuration", boostIncomeMaxDuration);
            v("onlineBoostEffective", onlineBoostEffective);
            v("offlineBoostEffective", offlineBoostEffective);
        }
    };

    // A station level that pays diamonds when an upgrade reaches or passes it.
    struct NextBonusLevel {
        int level = 0;
        int superCash = 0;

        template <class V> void Fields(V& v) {
            v("level", level);
            v("superCash", superCash);
        }
    };

    struct Kitchen {
        int maxLevel = 0;
        int maxFloor = 0;                    // floor count at which unlocking stops
        int barrierStep = 0;                 // floors between two barriers
        int baseUnlockPrice = 0;             // price of the first floor
        int baseManagerPrice = 0;            // price of the first kitchen manager
        int minSuperCashUnlock = 0;          // diamond price bounds of a new floor
        int maxSuperCashUnlock = 0;
        float baseCookingTime = 0;           // batch / this = cooking rate
        float baseWalkingSpeed = 0;          // chef speed, world units per second
        float hireManagerFactor = 0;         // manager price growth per hire
        float unlockPriceFactor = 0;         // floor price growth per floor
        float upgradePriceFactor = 0;        // percent of upgrade price growth per level
        float upgradeBonusFactor = 0;        // percent of batch growth per level
        float unlockBarrierFactor = 0;       // floor price growth per barrier passed
        float transporterCapacityFactor = 0; // scales a floor's batch with its depth
        std::vector<int> bonusTransporterLevel;  // levels that add one chef each
        std::vector<NextBonusLevel> bonus;

        template <class V> void Fields(V& v) {
            v("maxLevel", maxLevel);
            v("maxFloor", maxFloor);
            v("barrierStep", barrierStep);
            v("baseUnlockPrice", baseUnlockPrice);
            v("baseManagerPrice", baseManagerPrice);
            v("minSuperCashUnlock", minSuperCashUnlock);
            v("maxSuperCashUnlock", maxSuperCashUnlock);
            v("baseCookingTime", baseCookingTime);
            v("baseWalkingSpeed", baseWalkingSpeed);
            v("hireManagerFactor", hireManagerFactor);
            v("unlockPriceFactor", unlockPriceFactor);
            v("upgradePriceFactor", upgradePriceFactor);
            v("upgradeBonusFactor", upgradeBonusFactor);
            v("unlockBarrierFactor", unlockBarrierFactor);
            v("transporterCapacityFactor", transporterCapacityFactor);
            v("bonusTransporterLevel", bonusTransporterLevel);
            v("bonus", bonus);
        }
    };

    struct Elevator {
        int maxLevel = 0;
        int baseManagerPrice = 0;
        int baseUpgradePrice = 0;            // first upgrade step; also the base of the cabin load
        float loadFactor = 0;                // percent: level-1 load is (100 + p) / 100 of the base
        float baseLoadingTime = 0;           // load / this = loading rate
        float baseMovementSpeed = 0;         // cabin speed, world units per second
        float hireManagerFactor = 0;
        float upgradePriceFactor = 0;
        float movementSpeedFactor = 0;       // percent of the base speed added per level
        float upgradeLoadBonusFactor = 0;    // percent of load growth per level
        std::vector<NextBonusLevel> bonus;

        template <class V> void Fields(V& v) {
            v("maxLevel", maxLevel);
            v("baseManagerPrice", baseManagerPrice);
            v("baseUpgradePrice", baseUpgradePrice);
            v("loadFactor", loadFactor);
            v("baseLoadingTime", baseLoadingTime);
            v("baseMovementSpeed", baseMovementSpeed);
            v("hireManagerFactor", hireManagerFactor);
            v("upgradePriceFactor", upgradePriceFactor);
            v("movementSpeedFactor", movementSpeedFactor);
            v("upgradeLoadBonusFactor", upgradeLoadBonusFactor);
            v("bonus", bonus);
        }
    };

    struct Restaurant {
        int maxLevel = 0;
        int baseManagerPrice = 0;
        int baseUpgradePrice = 0;            // first upgrade step; also the base of a waiter's load
        float baseLoadingTime = 0;           // load / this = loading rate
        float baseWalkingSpeed = 0;          // waiter speed, world units per second
        float loadFactor = 0;                // percent: level-1 load is p / 100 of the base
        float hireManagerFactor = 0;
        float upgradePriceFactor = 0;
        float upgradeLoadBonusFactor = 0;
        std::vector<int> bonusWaiterLevel;   // levels that add one waiter each
        std::vector<NextBonusLevel> bonus;

        template <class V> void Fields(V& v) {
            v("maxLevel", maxLevel);
            v("baseManagerPrice", baseManagerPrice);
            v("baseUpgradePrice", baseUpgradePrice);
            v("baseLoadingTime", baseLoadingTime);
            v("baseWalkingSpeed", baseWalkingSpeed);
            v("loadFactor", loadFactor);
            v("hireManagerFactor", hireManagerFactor);
            v("upgradePriceFactor", upgradePriceFactor);
            v("upgradeLoadBonusFactor", upgradeLoadBonusFactor);
            v("bonusWaiterLevel", bonusWaiterLevel);
            v("bonus", bonus);
        }
    };

    struct FreeCash {
        int diamondBonus = 0;
        int watchAdLimited = 0;
        int cooldownPerAds = 0;

        template <class V> void Fields(V& v) {
            v("diamondBonus", diamondBonus);
            v("watchAdLimited", watchAdLimited);
            v("cooldownPerAds", cooldownPerAds);
        }
    };

    // One barrier below the kitchen floors.
    struct Barrier {
        int unlockDuration = 0;      // seconds the timer runs
        int diamondToUnlock = 0;     // diamonds that finish a full timer at once
        int reduceProcessTime = 0;   // seconds a watched video takes off

        template <class V> void Fields(V& v) {
            v("unlockDuration", unlockDuration);
            v("diamondToUnlock", diamondToUnlock);
            v("reduceProcessTime", reduceProcessTime);
        }
    };

    struct SkillRate {
        int rate = 0;                // weight of drawing this skill for a new manager
        ManagerSkill skill = ManagerSkill::UpgradeCost;
        std::string enableSprite;    // icon while the skill can be activated
        std::string disableSprite;   // icon while it runs or cools down

        template <class V> void Fields(V& v) {
            v("rate", rate);
            v("skill", skill);
            v("enableSprite", enableSprite);
            v("disableSprite", disableSprite);
        }
    };

    struct ExperienceRate {
        int rate = 0;                // weight of drawing this grade
        std::string avatar;          // the grade's portrait
        Color textColor;
        Color borderColor;
        Experience experience = Experience::Junior;

        template <class V> void Fields(V& v) {
            v("rate", rate);
            v("avatar", avatar);
            v("textColor", textColor);
            v("borderColor", borderColor);
            v("experience", experience);
        }
    };

    struct SkillEffective {
        int effective = 0;   // UpgradeCost: percent off upgrade prices; others: speed or load factor
        int cooldown = 0;    // seconds of cooldown after use
        int remaining = 0;   // seconds the skill stays active
        ManagerSkill skill = ManagerSkill::UpgradeCost;
        Experience experience = Experience::Junior;

        template <class V> void Fields(V& v) {
            v("effective", effective);
            v("cooldown", cooldown);
            v("remaining", remaining);
            v("skill", skill);
            v("experience", experience);
        }
    };

    General general;
    Boost boost;
    Kitchen kitchen;
    Elevator elevator;
    Restaurant restaurant;
    FreeCash freeCash;
    std::vector<Barrier> barrier;
    std::vector<SkillRate> skillRate;
    std::vector<ExperienceRate> experienceRate;
    std::vector<SkillEffective> skillEffective;

    template <class V> void Fields(V& v) {
        v("general", general);
        v("boost", boost);
        v("kitchen", kitchen);
        v("elevator", elevator);
        v("restaurant", restaurant);
        v("freeCash", freeCash);
        v("barrier", barrier);
        v("skillRate", skillRate);
        v("experienceRate", experienceRate);
        v("skillEffective", skillEffective);
    }

    // Loading: reads the file at `path` and checks every rule; throws Configuration::Error.
    static Configuration Load(const std::string& path);
    // The same for a text already in memory; `source` names it in messages.
    static Configuration FromText(const std::string& text, const std::string& source);
    // Checks every rule the formulas and features rely on; throws JsonIO::Error naming the
    // first field that breaks one.
    void Validate() const;

    // Whether a manager serving `location` may carry `skill`.
    static bool SkillAllowed(Location location, ManagerSkill skill);
    // Number of barriers that stand below the last floor: at barrierStep, 2 × barrierStep, ...
    int BarrierCount() const;
};
