#pragma once
// A full-screen ad shown when the player comes back to the game.
#include "platform/ads/FullScreenAd.h"

class AppOpenAd : public FullScreenAd {
public:
    explicit AppOpenAd(std::string adUnitId);
};
