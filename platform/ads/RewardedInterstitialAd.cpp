#include "platform/ads/RewardedInterstitialAd.h"

RewardedInterstitialAd::RewardedInterstitialAd(std::string adUnitId)
    : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId)) {}

void RewardedInterstitialAd::Earned() { OnUserEarnedReward.Invoke(Reward{}); }
