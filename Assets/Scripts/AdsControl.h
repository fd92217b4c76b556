#pragma once
// The game's single front to the advertising SDK: starts it, keeps one rewarded video
// loaded, shows it when a feature asks with the purpose of the request, and hands the
// earned reward to the feature that asked. Features never talk to the SDK themselves.
#include <memory>
#include <string>

#include "platform/SingleInstance.h"
#include "platform/Event.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InitializationStatus.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

class AdsControl : public SingleInstance<AdsControl> {
public:
    // What a rewarded video is for; decides who receives the reward.
    enum class REWARD_TYPE { FREE_COIN = 0, BOOST = 1, BARRIER = 2, DOUBLE_COIN = 3, SELL_MANAGER = 4, HIRE_MANAGER = 5 };


    // Unit and application ids (only the Android unit ids are used, on every platform).
    std::string Android_AppID;
    std::string IOS_AppID;
    std::string Android_Banner_Key;
    std::string IOS_Banner_Key;
    std::string Android_Interestital_Key;
    std::string IOS_Interestital_Key;
    std::string Android_RW_Key;
    std::string IOS_RW_Key;
    // The current ad of each kind; empty until first requested.
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
    // Hooks for the scene; raised by the controller.
    Event<> OnAdLoadedEvent;
    Event<> OnAdFailedToLoadEvent;
    Event<> OnAdOpeningEvent;
    Event<> OnAdFailedToShowEvent;
    Event<> OnUserEarnedRewardEvent;
    Event<> OnAdClosedEvent;
    REWARD_TYPE currentType = REWARD_TYPE::FREE_COIN;   // purpose of the video last asked for

    // Asked by the features: is a video ready, show it for this purpose.
    bool GetRewardAvailable() const;
    void ShowRewardedAd(REWARD_TYPE type);
    void ShowRWMediation(REWARD_TYPE type);
    // What a feature shows when no video is ready: the warning notice and its sound.
    static void NoVideoNotice();

    // The rewarded video's life: load, and the earned reward.
    void RequestAndLoadRewardedAd();
    AdRequest CreateAdRequest() const;
    void HandleInitCompleteAction(InitializationStatus initstatus);
    void HandleUserEarnedReward();

    ~AdsControl() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Bind(FieldBinder& binder) override;

private:
    bool RouteReward(REWARD_TYPE type);
    // Expires with the controller: work posted to the main loop checks it first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
