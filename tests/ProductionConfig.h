#pragma once
// A small tuning record with round numbers, and saved games built from JSON texts, for the
// production-line tests: every floor's batch is 10, the cabin holds 100 and moves 4 units a
// second, a waiter carries 40, and every loading rate moves its whole load in one second.
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "platform/Json.h"

namespace ProductionConfig {

inline Configuration Small() {
    Configuration c;
    c.general = {"ProductionTest", 0, 0, 0, 0, 0, 0, 0};
    c.boost = {0, 1, 1, 1, 1};

    auto& k = c.kitchen;
    k.maxLevel = 400;
    k.maxFloor = 30;
    k.barrierStep = 5;
    k.baseUnlockPrice = 10;
    k.baseManagerPrice = 100;
    k.minSuperCashUnlock = 1;
    k.maxSuperCashUnlock = 100;
    k.baseCookingTime = 2;            // a batch of 10 cooks in 2 s
    k.baseWalkingSpeed = 2;
    k.hireManagerFactor = 1.5f;
    k.unlockPriceFactor = 1;          // every floor has the same batch
    k.upgradePriceFactor = 10;
    k.upgradeBonusFactor = 0;         // and it does not grow with the level
    k.unlockBarrierFactor = 1;
    k.transporterCapacityFactor = 1;
    k.bonusTransporterLevel = {1, 10};  // two chefs from level 1, three from level 10
    k.bonus = {{10, 1}};

    auto& e = c.elevator;
    e.maxLevel = 400;
    e.baseManagerPrice = 100;
    e.baseUpgradePrice = 100;
    e.loadFactor = 0;                 // the cabin holds 100
    e.baseLoadingTime = 1;            // and loads 100 a second
    e.baseMovementSpeed = 4;
    e.hireManagerFactor = 1.5f;
    e.upgradePriceFactor = 10;
    e.movementSpeedFactor = 0;
    e.upgradeLoadBonusFactor = 0;
    e.bonus = {{10, 1}};

    auto& r = c.restaurant;
    r.maxLevel = 400;
    r.baseManagerPrice = 100;
    r.baseUpgradePrice = 100;
    r.baseLoadingTime = 1;            // a waiter loads and hands in its load in one second each
    r.baseWalkingSpeed = 2;
    r.loadFactor = 40;                // and carries 40
    r.hireManagerFactor = 1.5f;
    r.upgradePriceFactor = 10;
    r.upgradeLoadBonusFactor = 0;
    r.bonusWaiterLevel = {2, 10};     // one waiter at level 1, two from level 2
    r.bonus = {{10, 1}};

    c.freeCash = {0, 0, 0};
    c.barrier.assign(6, {60, 10, 10});
    for (int s = 0; s <= 5; ++s)
        c.skillRate.push_back({1, static_cast<ManagerSkill>(s), "skill_on", "skill_off"});
    for (int x = 0; x <= 3; ++x) {
        c.experienceRate.push_back({1, "avatar", {0, 0, 0, 1}, {1, 1, 1, 1}, static_cast<Experience>(x)});
        for (int s = 0; s <= 5; ++s) {
            // Every skill doubles its figure (or takes 20 % off) for 60 s, then cools down 300 s.
            int effective = s == 0 ? 20 : 2;
            c.skillEffective.push_back({effective, 300, 60, static_cast<ManagerSkill>(s), static_cast<Experience>(x)});
        }
    }
    c.Validate();
    return c;
}

// A saved game of `config` whose current restaurant takes the fields of `restaurantJson`
// ({"kitchen": [...], "profile": [...], "elevator": {...}}), with every tutorial step done
// unless `tutorialJson` says otherwise.
inline std::string Save(const Configuration& config, const std::string& restaurantJson, double cash = 0,
                        const std::string& tutorialJson = "[1, 2, 3, 4, 5, 6]") {
    Database database(config);
    database.cash = cash;
    JsonIO::Json save = JsonIO::Write(database);
    save["restaurant"][0].merge_patch(JsonIO::Parse(restaurantJson));
    save["tutorialCompleted"] = JsonIO::Parse(tutorialJson);
    return save.dump();
}

// A roster entry sitting in a station's slot, Ready, as the save holds it: `location` and
// `skill` as their numbers, `floor` the kitchen floor's index.
inline std::string Manager(int location, int skill, int floor = 0, int experience = 0) {
    return R"({"assign": true, "price": 100, "kitchenFloor": )" + std::to_string(floor) +
           R"(, "remainingTime": 0, "lastActive": "", "location": )" + std::to_string(location) +
           R"(, "skill": )" + std::to_string(skill) + R"(, "state": 0, "experience": )" + std::to_string(experience) + "}";
}

}  // namespace ProductionConfig
