#pragma once
// The game's single front to the advertising SDK: starts it, keeps one rewarded video
// loaded, shows it when a feature asks with the purpose of the request, and hands the
// earned reward to the feature that receives that purpose. Features never talk to the SDK
// themselves; each one that is paid a reward joins the receivers here when it starts and
// leaves when it goes, so this front knows no feature.
// It also runs the banner, the interstitial with its frequency cap and the rewarded
// interstitial; their show, hide and destroy operations are called from the scene only.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"
#include "platform/Event.h"
#include "platform/SceneCall.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InitializationStatus.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

class Component;
class GameObject;
template <class T> class MethodBinder;

// One of the game's features as the house banner and interstitial advertise it, and what
// a tap on the ad opens.
struct HouseAd {
    std::string title;
    std::string text;
    std::string art;                     // sprite of the ad's picture
    std::string action;                  // the interstitial's button
    SceneCall opens;

    template <class V> void Fields(V& v) {
        v("title", title);
        v("text", text);
        v("art", art);
        v("action", action);
        v("opens", opens);
    }
};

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
    // Held for an app-open ad; nothing sets or reads it.
    std::shared_ptr<AppOpenAd> appOpenAd;
    // The current ad of each kind; empty until first requested.
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
    bool isShowingAppOpenAd = false;    // nothing sets or reads it
    // Hooks for the scene; raised by the controller. The scene lists their listeners.
    Event<> OnAdLoadedEvent;
    Event<> OnAdFailedToLoadEvent;
    Event<> OnAdOpeningEvent;
    Event<> OnAdFailedToShowEvent;
    Event<> OnUserEarnedRewardEvent;
    Event<> OnAdClosedEvent;
    REWARD_TYPE currentType = REWARD_TYPE::FREE_COIN;   // purpose of the video last asked for

    // What the house banner and interstitial advertise, and where the banner's strip goes
    // (its own place on the screen, below the game; the Canvas when none).
    std::vector<HouseAd> houseAds;
    GameObject* bannerParent = nullptr;

    // The preference key of the interstitial's frequency counter, beside the saved game.
    static constexpr const char* showAdsKey = "ShowAds";
    // The rewarded interstitial's own unit.
    static constexpr const char* rewardedInterstitialUnitId = "house-rewarded-interstitial";

    // Asked by the features: is a video ready, show it for this purpose.
    bool GetRewardAvailable() const;
    void ShowRewardedAd(REWARD_TYPE type);
    void ShowRWMediation(REWARD_TYPE type);
    // What a feature shows when no video is ready: the warning notice and its sound.
    static void NoVideoNotice();

    // The receivers of earned rewards. A feature joins from its Start with its purpose and
    // its reward operation, and leaves from its OnDestroy. An earned reward pays the first
    // receiver of its purpose, in the order they joined, whose object is in the live scene
    // (active); with none, nothing is granted and the hook stays quiet. The special hire
    // has no receiver: it was applied when its video was asked for.
    void JoinRewards(REWARD_TYPE type, Component& receiver, std::function<void()> pay);
    void LeaveRewards(const Component& receiver);

    // The rewarded video's life: load, and the earned reward.
    void RequestAndLoadRewardedAd();
    AdRequest CreateAdRequest() const;
    void HandleInitCompleteAction(InitializationStatus initstatus);
    void HandleUserEarnedReward();

    // Banner, interstitial and rewarded interstitial, for the scene's controls.
    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void ShowInterstitalMediation();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();

    ~AdsControl() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<AdsControl>& methods);
    void Bind(FieldBinder& binder) override;

private:
    bool RouteReward(REWARD_TYPE type);
    // The handler `action` for an ad's event, doing nothing once this controller is gone:
    // the ads and the network may outlive it by a moment.
    template <class F>
    auto WhileAlive(F action) {
        return [living = std::weak_ptr<bool>(alive), action = std::move(action)](const auto&... args) {
            if (!living.expired()) action(args...);
        };
    }
    // A failed load of the ad whose unit id is in `setting`: says once when the id is no
    // ad unit at all, then raises the hook.
    void LoadFailed(const char* setting, const std::string& unitId, const AdError& error);
    void TellTheNetwork();
    void Leave();

    // Expires with the controller: ad events and work posted to the main loop check it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::set<std::string> reportedUnits;   // settings whose bad unit id was logged
    struct RewardReceiver {
        REWARD_TYPE type;
        Component* receiver;
        std::function<void()> pay;
    };
    std::vector<RewardReceiver> rewardReceivers;   // in the order they joined
    // The scene's listeners of each hook, in the order of the hooks above.
    std::vector<SceneCall> loadedListeners, failedToLoadListeners, openingListeners, failedToShowListeners,
        earnedListeners, closedListeners;
};
