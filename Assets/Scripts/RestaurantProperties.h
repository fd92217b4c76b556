#pragma once
// Statistics of the restaurant counter at its level, as the formulas compute them.

struct RestaurantProperties {
    int waiter = 0;              // waiters at the counter
    double loadingSpeed = 0;     // cash value taken or handed in per second
    double loadPerWaiter = 0;    // cash value one waiter carries per cycle
    double transportation = 0;   // one waiter's cycle, cash value per second
    float walkingSpeed = 0;      // a waiter's speed, world units per second

    template <class V> void Fields(V& v) {
        v("waiter", waiter);
        v("loadingSpeed", loadingSpeed);
        v("loadPerWaiter", loadPerWaiter);
        v("transportation", transportation);
        v("walkingSpeed", walkingSpeed);
    }
};
