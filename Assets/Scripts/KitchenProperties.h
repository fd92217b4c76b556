#pragma once
// Statistics of one kitchen floor at its level, as the formulas compute them.

struct KitchenProperties {
    int transporter = 0;             // chefs on the floor
    float walkingSpeed = 0;          // a chef's speed, world units per second
    double workingSpeed = 0;         // cash value cooked per second by one chef
    double totalExtraction = 0;      // one chef's full cycle, cash value per second
    double transporterCapacity = 0;  // the batch one chef carries per cycle

    template <class V> void Fields(V& v) {
        v("transporter", transporter);
        v("walkingSpeed", walkingSpeed);
        v("workingSpeed", workingSpeed);
        v("totalExtraction", totalExtraction);
        v("transporterCapacity", transporterCapacity);
    }
};
