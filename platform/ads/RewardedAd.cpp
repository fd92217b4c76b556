/*
 * Turns the base class's Earned call into OnUserEarnedReward, carrying the default Reward.
 */
#include "platform/ads/RewardedAd.h"

RewardedAd::RewardedAd(std::string adUnitId) : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId)) {}

void RewardedAd::Earned() { OnUserEarnedReward.Invoke(Reward{}); }
