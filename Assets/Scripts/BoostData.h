#pragma once
#include <vector>

#include "Assets/Scripts/Boost.h"

// Income boosts: the banked seconds of the video boost and the running item boosts.
struct BoostData {
    int boostRemaining = 0;
    std::vector<Boost> boosts;

    template <class V> void Fields(V& v) {
        v("boostRemaining", boostRemaining);
        v("boosts", boosts);
    }
};
