#pragma once
// The restaurant counter as saved.
struct RestaurantData {
    int level = 0;

    template <class V> void Fields(V& v) { v("level", level); }
};
