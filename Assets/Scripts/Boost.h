#pragma once
// One running item boost.
struct Boost {
    int duration = 0;    // seconds it lasted when started
    int effective = 0;   // income multiplier
    int remaining = 0;   // seconds left

    template <class V> void Fields(V& v) {
        v("duration", duration);
        v("effective", effective);
        v("remaining", remaining);
    }
};
