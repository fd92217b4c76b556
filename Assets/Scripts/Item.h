#pragma once
// One kind of boost item in the inventory (a kind is the pair of effective and duration).
struct Item {
    int duration = 0;
    int effective = 0;
    int itemCount = 0;

    template <class V> void Fields(V& v) {
        v("duration", duration);
        v("effective", effective);
        v("itemCount", itemCount);
    }
};
