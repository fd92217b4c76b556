#include "Assets/Scripts/Database.h"

#include "Assets/Scripts/Configuration.h"
#include "platform/Json.h"
#include "platform/JsonRecordParser.h"
#include "platform/Log.h"

Database::Database(const Configuration& config)
    : cash(config.general.startCash), diamond(config.general.startDiamond) {
    restaurant.emplace_back(config);
}

namespace {

using JsonIO::FieldPath;

// A field's path and a problem's numbers become text only when the check fails: a long-played
// save has hundreds of managers and floors, each checked on every load.
void Require(bool ok, const FieldPath& field, const char* problem) {
    if (!ok) throw JsonIO::Error(field.Text(), problem);
}

// Levels and floor counts past the fixed bounds no tuning reaches are damage; anything up to
// them is kept, even past today's tuning (a level above the top plays as the top level).
void RequireLevel(int level, const FieldPath& field) {
    Require(level >= 1, field, "levels start at 1");
    if (level > Configuration::levelBound)
        throw JsonIO::Error(field.Text(), "level " + std::to_string(level) + " is beyond any tuning (at most " +
                                              std::to_string(Configuration::levelBound) + ")");
}

template <class E>
void RequireEnum(E value, E last, const FieldPath& field) {
    int v = static_cast<int>(value);
    if (v < 0 || v > static_cast<int>(last)) throw JsonIO::Error(field.Text(), "unknown value " + std::to_string(v));
}

}  // namespace

Database Database::FromText(const std::string& text, int format) {
    Database db;
    JsonIO::Format read{format, {}};
    // A clean save with every field is read straight into the game; anything else (a save of an
    // older format, a fault) is read again from the start the careful way, which fills the
    // fields a later format added and names a fault.
    if (!JsonRecordParser::Read(text, db)) {
        db = Database();
        JsonIO::FromText(text, db, read);
    }
    if (!read.filled.empty()) {
        std::string names;
        for (const std::string& name : read.filled) names += (names.empty() ? "" : ", ") + name;
        Log::Info("the saved game is of format " + std::to_string(format) + "; fields added since start as in a new game: " +
                  names);
    }
    const std::string top;
    const FieldPath root(top);
    Require(!db.restaurant.empty(), FieldPath(root, "restaurant"), "a saved game has one restaurant");
    if (db.targetRestaurant < 0 || db.targetRestaurant >= static_cast<int>(db.restaurant.size()))
        throw JsonIO::Error("targetRestaurant", "no restaurant at index " + std::to_string(db.targetRestaurant));
    const FieldPath items(root, "item");
    for (std::size_t i = 0; i < db.item.size(); ++i)
        Require(db.item[i].itemCount >= 0, FieldPath(FieldPath(items, i), "itemCount"), "negative count");
    // A boost multiplies the income: below 1 it would take earnings away.
    for (std::size_t i = 0; i < db.item.size(); ++i)
        Require(db.item[i].effective >= 1, FieldPath(FieldPath(items, i), "effective"), "a boost multiplies by at least 1");
    const FieldPath restaurants(root, "restaurant");
    for (std::size_t r = 0; r < db.restaurant.size(); ++r) {
        const Restaurant& place = db.restaurant[r];
        const FieldPath at(restaurants, r);
        const FieldPath barrier(at, "barrier");
        RequireEnum(place.barrier.state, BarrierState::Unlocked, FieldPath(barrier, "state"));
        Require(place.barrier.unlockRemaining >= 0, FieldPath(barrier, "unlockRemaining"), "negative seconds");
        const FieldPath nextBarrierFloor(barrier, "nextBarrierFloor");
        Require(place.barrier.nextBarrierFloor >= 0, nextBarrierFloor, "negative floor count");
        // A barrier stands at most one step (itself within the floor bound) past the last floor.
        Require(place.barrier.nextBarrierFloor <= 2 * Configuration::floorBound, nextBarrierFloor, "beyond any tuning");
        const FieldPath kitchens(at, "kitchen");
        Require(place.kitchen.size() <= static_cast<std::size_t>(Configuration::floorBound), kitchens,
                "more floors than any tuning allows");
        RequireLevel(place.elevator.level, FieldPath(FieldPath(at, "elevator"), "level"));
        RequireLevel(place.restaurant.level, FieldPath(FieldPath(at, "restaurant"), "level"));
        for (std::size_t k = 0; k < place.kitchen.size(); ++k) {
            const FieldPath floor(kitchens, k);
            Require(place.kitchen[k].floor == static_cast<int>(k), FieldPath(floor, "floor"), "floors are saved in floor order");
            RequireLevel(place.kitchen[k].level, FieldPath(floor, "level"));
        }
        const FieldPath profiles(at, "profile");
        Require(place.profile.size() <= static_cast<std::size_t>(Configuration::managerBound), profiles,
                "more managers than any restaurant holds");
        std::size_t m = 0;
        for (const ManagerProfile& p : place.profile) {
            const FieldPath manager(profiles, m++);
            RequireEnum(p.location, Location::Restaurant, FieldPath(manager, "location"));
            RequireEnum(p.skill, ManagerSkill::LoadExpansion, FieldPath(manager, "skill"));
            RequireEnum(p.state, ManagerState::Cooldown, FieldPath(manager, "state"));
            RequireEnum(p.experience, Experience::Master, FieldPath(manager, "experience"));
            Require(p.remainingTime >= 0, FieldPath(manager, "remainingTime"), "negative seconds");
            Require(p.kitchenFloor >= 0 && p.kitchenFloor < Configuration::floorBound, FieldPath(manager, "kitchenFloor"),
                    "no such floor in any tuning");
        }
        const FieldPath boost(at, "boost");
        const FieldPath boosts(boost, "boosts");
        for (std::size_t b = 0; b < place.boost.boosts.size(); ++b) {
            Require(place.boost.boosts[b].remaining >= 0, FieldPath(FieldPath(boosts, b), "remaining"), "negative seconds");
            Require(place.boost.boosts[b].effective >= 1, FieldPath(FieldPath(boosts, b), "effective"),
                    "a boost multiplies by at least 1");
        }
        Require(place.boost.boostRemaining >= 0, FieldPath(boost, "boostRemaining"), "negative seconds");
        Require(place.kitchenRecruitment >= 0 && place.elevatorRecruitment >= 0 && place.restaurantRecruitment >= 0,
                FieldPath(at, "kitchenRecruitment"), "negative hire count");
    }
    return db;
}
