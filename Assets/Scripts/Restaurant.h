#pragma once
#include <list>
#include <string>
#include <vector>

#include "Assets/Scripts/BarrierData.h"
#include "Assets/Scripts/BoostData.h"
#include "Assets/Scripts/ElevatorData.h"
#include "Assets/Scripts/KitchenData.h"
#include "Assets/Scripts/ManagerProfile.h"
#include "Assets/Scripts/RestaurantData.h"

class Configuration;

// Everything that belongs to one restaurant.
struct Restaurant {
    double idleCash = 0;                 // idle income per second as last computed
    std::string dateTime;                // stamp of the last save; absence is measured from it
    BoostData boost;
    BarrierData barrier;
    ElevatorData elevator;
    RestaurantData restaurant;
    std::vector<KitchenData> kitchen;    // the floors, in floor order
    // Every hired manager, in hiring order. Manager slots, their countdowns and the panels'
    // rows hold entries by address while managers are hired and sold: a list keeps every
    // other entry where it is when one is added or removed.
    std::list<ManagerProfile> profile;
    int kitchenRecruitment = 0;
    int elevatorRecruitment = 0;
    int restaurantRecruitment = 0;

    Restaurant() = default;
    // A new restaurant: no floor, elevator and counter at level 1, the first barrier locked.
    explicit Restaurant(const Configuration& config);

    template <class V> void Fields(V& v) {
        v("idleCash", idleCash);
        v("dateTime", dateTime);
        v("boost", boost);
        v("barrier", barrier);
        v("elevator", elevator);
        v("restaurant", restaurant);
        v("kitchen", kitchen);
        v("profile", profile);
        v("kitchenRecruitment", kitchenRecruitment);
        v("elevatorRecruitment", elevatorRecruitment);
        v("restaurantRecruitment", restaurantRecruitment);
    }
};
