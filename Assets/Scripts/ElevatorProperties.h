#pragma once
// Statistics of the elevator at its level, as the formulas compute them.

struct ElevatorProperties {
    double load = 0;             // cabin capacity, cash value per trip
    double loadingSpeed = 0;     // cash value loaded or unloaded per second
    double transportation = 0;   // one trip cycle, cash value per second
    float movementSpeed = 0;     // cabin speed, world units per second

    template <class V> void Fields(V& v) {
        v("load", load);
        v("loadingSpeed", loadingSpeed);
        v("transportation", transportation);
        v("movementSpeed", movementSpeed);
    }
};
