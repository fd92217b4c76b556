#pragma once
// A full-screen ad between screens; the player closes it whenever they like.
#include "platform/ads/FullScreenAd.h"

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string adUnitId);
};
