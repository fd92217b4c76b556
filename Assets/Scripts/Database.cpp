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
        Require(place.elevator.level >= 1, at + ".elevator.level", "levels start at 1");
        Require(place.restaurant.level >= 1, at + ".restaurant.level", "levels start at 1");
        for (std::size_t k = 0; k < place.kitchen.size(); ++k) {
            std::string floor = at + ".kitchen[" + std::to_string(k) + "]";
            Require(place.kitchen[k].floor == static_cast<int>(k), floor + ".floor", "floors are saved in floor order");
            Require(place.kitchen[k].level >= 1, floor + ".level", "levels start at 1");
        }
        for (std::size_t m = 0; m < place.profile.size(); ++m) {
            const ManagerProfile& p = place.profile[m];
            std::string manager = at + ".profile[" + std::to_string(m) + "]";
            RequireEnum(p.location, Location::Restaurant, manager + ".location");
            RequireEnum(p.skill, ManagerSkill::LoadExpansion, manager + ".skill");
            RequireEnum(p.state, ManagerState::Cooldown, manager + ".state");
            RequireEnum(p.experience, Experience::Master, manager + ".experience");
            Require(p.remainingTime >= 0, manager + ".remainingTime", "negative seconds");
            Require(p.kitchenFloor >= 0, manager + ".kitchenFloor", "negative floor");
        }
        for (std::size_t b = 0; b < place.boost.boosts.size(); ++b)
            Require(place.boost.boosts[b].remaining >= 0, at + ".boost.boosts[" + std::to_string(b) + "].remaining", "negative seconds");
        Require(place.boost.boostRemaining >= 0, at + ".boost.boostRemaining", "negative seconds");
        Require(place.kitchenRecruitment >= 0 && place.elevatorRecruitment >= 0 && place.restaurantRecruitment >= 0,
                at + ".kitchenRecruitment", "negative hire count");
    }
    return db;
}
