#pragma once
// One kitchen floor as saved: its level, its index (shown plus one) and its stock of
// cooked product, valued in cash, that the elevator has not taken yet.
struct KitchenData {
    int level = 0;
    int floor = 0;
    double cash = 0;

    template <class V> void Fields(V& v) {
        v("level", level);
        v("floor", floor);
        v("cash", cash);
    }
};
