#pragma once
// A rewarded ad shown between screens, without the player asking for it first.
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/Reward.h"

class RewardedInterstitialAd : public FullScreenAd {
public:
    explicit RewardedInterstitialAd(std::string adUnitId);

    Event<Reward> OnUserEarnedReward;

protected:
    void Earned() override;
};
