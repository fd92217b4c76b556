#pragma once
// One hired manager, assigned to a station or waiting in the roster. Saved with the game.
#include <string>

#include "Assets/Scripts/GameTypes.h"

struct ManagerProfile {
    bool assign = false;                            // sits in a station's manager slot
    double price = 0;                               // what the hire cost; the sale value derives from it
    int kitchenFloor = 0;                           // floor index a kitchen manager was last assigned to
    int remainingTime = 0;                          // seconds left in the current skill phase
    std::string lastActive;                         // date-time text of the last phase change; empty if never
    Location location = Location::Kitchen;          // the station kind the manager can serve
    ManagerSkill skill = ManagerSkill::UpgradeCost;
    ManagerState state = ManagerState::Ready;
    Experience experience = Experience::Junior;

    template <class V> void Fields(V& v) {
        v("assign", assign);
        v("price", price);
        v("kitchenFloor", kitchenFloor);
        v("remainingTime", remainingTime);
        v("lastActive", lastActive);
        v("location", location);
        v("skill", skill);
        v("state", state);
        v("experience", experience);
    }
};
