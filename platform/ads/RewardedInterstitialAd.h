#pragma once
// A rewarded ad shown between screens, without the player asking for it first. Loaded
// through Load, which answers with the ad or the error; shown with the reward's callback.
#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/FullScreenAd.h"
#include "platform/ads/Reward.h"

class RewardedInterstitialAd : public FullScreenAd {
public:
    explicit RewardedInterstitialAd(std::string adUnitId);

    // Loads an ad for `adUnitId`; `completed` gets the loaded ad, or none and the error.
    // The network holds the ad until it answers.
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> completed);
    // Shows the ad; `earned` is called when the player has watched it to the end.
    void Show(std::function<void(Reward)> earned);
    using FullScreenAd::Show;

    Event<Reward> OnUserEarnedReward;

protected:
    void Earned() override;

private:
    std::function<void(Reward)> onEarned;
};
