#pragma once
// The elevator as saved: its level and the stock it carried up that waiters have not taken.
struct ElevatorData {
    int level = 0;
    double cash = 0;

    template <class V> void Fields(V& v) {
        v("level", level);
        v("cash", cash);
    }
};
