/*
 * Loads an ad that its caller does not hold yet: Load parks it in a static list, and the answer
 * takes it out and passes it to the callback, or passes the error. Show stores the reward
 * callback, which Earned calls before it raises the event.
 */
#include "platform/ads/RewardedInterstitialAd.h"

#include <algorithm>
#include <vector>

namespace {
// Ads between their load and its answer: nobody else holds them yet.
std::vector<std::shared_ptr<RewardedInterstitialAd>>& Pending() {
    static std::vector<std::shared_ptr<RewardedInterstitialAd>> ads;
    return ads;
}

void Release(const RewardedInterstitialAd* ad) {
    std::erase_if(Pending(), [ad](const auto& held) { return held.get() == ad; });
}
}  // namespace

RewardedInterstitialAd::RewardedInterstitialAd(std::string adUnitId)
    : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId)) {}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> completed) {
    auto ad = std::make_shared<RewardedInterstitialAd>(adUnitId);
    Pending().push_back(ad);
    // The handlers are stored in the ad itself, so a shared pointer captured there would keep the
    // ad alive for good.
    std::weak_ptr<RewardedInterstitialAd> weak = ad;
    // One callback shared by both handlers, as it can be moved only once.
    auto answer = std::make_shared<decltype(completed)>(std::move(completed));
    ad->OnAdLoaded += [weak, answer] {
        auto loaded = weak.lock();
        if (!loaded) return;
        // The list lets go first; the locked pointer keeps the ad alive through the callback.
        Release(loaded.get());
        if (*answer) (*answer)(loaded, std::nullopt);
    };
    ad->OnAdFailedToLoad += [weak, answer](const AdError& error) {
        auto failed = weak.lock();
        if (!failed) return;
        Release(failed.get());
        if (*answer) (*answer)(nullptr, error);
    };
    ad->LoadAd(request);
}

void RewardedInterstitialAd::Show(std::function<void(Reward)> earned) {
    onEarned = std::move(earned);
    FullScreenAd::Show();
}

void RewardedInterstitialAd::Earned() {
    if (onEarned) onEarned(Reward{});
    OnUserEarnedReward.Invoke(Reward{});
}
