#pragma once
// A rewarded video: the player watches the whole countdown and earns the reward.
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/Reward.h"

class RewardedAd : public FullScreenAd {
public:
    explicit RewardedAd(std::string adUnitId);

    Event<Reward> OnUserEarnedReward;

protected:
    void Earned() override;
};
