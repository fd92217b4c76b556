#pragma once
#include "Assets/Scripts/GameTypes.h"

// The next barrier: whether it waits to be paid, runs its timer or waits to be opened.
struct BarrierData {
    BarrierState state = BarrierState::Locked;
    int unlockRemaining = 0;     // seconds left on the timer
    int nextBarrierFloor = 0;    // floor count at which the next barrier stands

    template <class V> void Fields(V& v) {
        v("state", state);
        v("unlockRemaining", unlockRemaining);
        v("nextBarrierFloor", nextBarrierFloor);
    }
};
