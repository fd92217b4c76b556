#include "Assets/Scripts/Database.h"

#include "Assets/Scripts/Configuration.h"
#include "platform/Json.h"
#include "platform/Log.h"

Database::Database(const Configuration& config)
    : cash(config.general.startCash), diamond(config.general.startDiamond) {
    restaurant.emplace_back(config);
}

namespace {

void Require(bool ok, const std::string& field, const std::string& problem) {
    if (!ok) throw JsonIO::Error(field, problem);
}

// Levels and floor counts past the fixed bounds no tuning reaches are damage; anything up to
// them is kept, even past today's tuning (a level above the top plays as the top level).
void RequireLevel(int level, const std::string& field) {
    Require(level >= 1, field, "levels start at 1");
    Require(level <= Configuration::levelBound, field,
            "level " + std::to_string(level) + " is beyond any tuning (at most " +
                std::to_string(Configuration::levelBound) + ")");
}

template <class E>
void RequireEnum(E value, E last, const std::string& field) {
    int v = static_cast<int>(value);
    Require(v >= 0 && v <= static_cast<int>(last), field, "unknown value " + std::to_string(v));
}

}  // namespace

Database Database::FromText(const std::string& text, int format) {
    Database db;
    JsonIO::Format read{format, {}};
    JsonIO::FromText(text, db, read);
    if (!read.filled.empty()) {
        std::string names;
        for (const std::string& name : read.filled) names += (names.empty() ? "" : ", ") + name;
        Log::Info("the saved game is of format " + std::to_string(format) + "; fields added since start as in a new game: " +
                  names);
    }
    Require(!db.restaurant.empty(), "restaurant", "a saved game has one restaurant");
    Require(db.targetRestaurant >= 0 && db.targetRestaurant < static_cast<int>(db.restaurant.size()), "targetRestaurant",
            "no restaurant at index " + std::to_string(db.targetRestaurant));
    for (std::size_t i = 0; i < db.item.size(); ++i)
        Require(db.item[i].itemCount >= 0, "item[" + std::to_string(i) + "].itemCount", "negative count");
    for (std::size_t r = 0; r < db.restaurant.size(); ++r) {
        const Restaurant& place = db.restaurant[r];
        std::string at = "restaurant[" + std::to_string(r) + "]";
        RequireEnum(place.barrier.state, BarrierState::Unlocked, at + ".barrier.state");
        Require(place.barrier.unlockRemaining >= 0, at + ".barrier.unlockRemaining", "negative seconds");
        Require(place.barrier.nextBarrierFloor >= 0, at + ".barrier.nextBarrierFloor", "negative floor count");
        // A barrier stands at most one step (itself within the floor bound) past the last floor.
        Require(place.barrier.nextBarrierFloor <= 2 * Configuration::floorBound, at + ".barrier.nextBarrierFloor",
                "beyond any tuning");
        Require(place.kitchen.size() <= static_cast<std::size_t>(Configuration::floorBound), at + ".kitchen",
                "more floors than any tuning allows");
        RequireLevel(place.elevator.level, at + ".elevator.level");
        RequireLevel(place.restaurant.level, at + ".restaurant.level");
        for (std::size_t k = 0; k < place.kitchen.size(); ++k) {
            std::string floor = at + ".kitchen[" + std::to_string(k) + "]";
            Require(place.kitchen[k].floor == static_cast<int>(k), floor + ".floor", "floors are saved in floor order");
            RequireLevel(place.kitchen[k].level, floor + ".level");
        }
        std::size_t m = 0;
        for (const ManagerProfile& p : place.profile) {
            std::string manager = at + ".profile[" + std::to_string(m++) + "]";
            RequireEnum(p.location, Location::Restaurant, manager + ".location");
            RequireEnum(p.skill, ManagerSkill::LoadExpansion, manager + ".skill");
            RequireEnum(p.state, ManagerState::Cooldown, manager + ".state");
            RequireEnum(p.experience, Experience::Master, manager + ".experience");
            Require(p.remainingTime >= 0, manager + ".remainingTime", "negative seconds");
            Require(p.kitchenFloor >= 0 && p.kitchenFloor < Configuration::floorBound, manager + ".kitchenFloor",
                    "no such floor in any tuning");
        }
        for (std::size_t b = 0; b < place.boost.boosts.size(); ++b)
            Require(place.boost.boosts[b].remaining >= 0, at + ".boost.boosts[" + std::to_string(b) + "].remaining", "negative seconds");
        Require(place.boost.boostRemaining >= 0, at + ".boost.boostRemaining", "negative seconds");
        Require(place.kitchenRecruitment >= 0 && place.elevatorRecruitment >= 0 && place.restaurantRecruitment >= 0,
                at + ".kitchenRecruitment", "negative hire count");
    }
    return db;
}
