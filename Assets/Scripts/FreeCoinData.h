#pragma once
#include <string>

#include "platform/Clock.h"

// Free-cash bookkeeping. A new record offers the free cash and stamps its creation.
struct FreeCoinData {
    bool free = true;
    int watchAds = 0;
    std::string lastTimeWatchAd = Clock::NowText();
    std::string lastTimeGetFree = lastTimeWatchAd;

    template <class V> void Fields(V& v) {
        v("free", free);
        v("watchAds", watchAds);
        v("lastTimeWatchAd", lastTimeWatchAd);
        v("lastTimeGetFree", lastTimeGetFree);
    }
};
