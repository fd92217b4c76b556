#include "Assets/Scripts/AdsControl.h"

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/BoostManager.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/OfflinePopup.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Scene.h"
#include "platform/ads/Ads.h"

void AdsControl::Bind(FieldBinder& b) {
    b("Android_AppID", Android_AppID);
    b("IOS_AppID", IOS_AppID);
    b("Android_Banner_Key", Android_Banner_Key);
    b("IOS_Banner_Key", IOS_Banner_Key);
    b("Android_Interestital_Key", Android_Interestital_Key);
    b("IOS_Interestital_Key", IOS_Interestital_Key);
    b("Android_RW_Key", Android_RW_Key);
    b("IOS_RW_Key", IOS_RW_Key);
}

// ---- the one instance ----

void AdsControl::Awake() { Register(); }

void AdsControl::OnDestroy() {
    if (!IsInstance()) return;
    // The SDK's thread may still be about to call back into this controller.
    Ads::Shutdown();
    Unregister();
}

AdsControl::~AdsControl() {
    if (!IsInstance()) return;
    Ads::Shutdown();
    Unregister();
}

// The controller keeps nothing of its own across a pause.
void AdsControl::OnApplicationPause(bool) {}

// ---- start-up ----

void AdsControl::Start() {
    if (!IsInstance()) return;
    Ads::SetiOSAppPauseOnBackground(true);
    Ads::Initialize([this](InitializationStatus status) { HandleInitCompleteAction(status); });
}

// Runs on the SDK's thread: everything it does, the log line included, is handed to the
// main loop, where the game and its log live.
void AdsControl::HandleInitCompleteAction(InitializationStatus) {
    std::weak_ptr<bool> living = alive;
    MainThread::Post([this, living] {
        if (living.expired()) return;
        Log::Info("Initialization complete.");
        // The banner (RequestBannerAd) and the interstitial (RequestAndLoadInterstitialAd)
        // are requested here, before the rewarded video, once they join the game.
        RequestAndLoadRewardedAd();
    });
}

AdRequest AdsControl::CreateAdRequest() const { return AdRequest().AddKeyword(Ads::settings().keyword); }

// ---- rewarded video ----

void AdsControl::RequestAndLoadRewardedAd() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = std::make_shared<RewardedAd>(Android_RW_Key);
    rewardedAd->OnAdLoaded += [this] { OnAdLoadedEvent.Invoke(); };
    // A failed load is not retried: the next close (or a listener in the scene) reloads.
    rewardedAd->OnAdFailedToLoad += [this](const AdError&) { OnAdFailedToLoadEvent.Invoke(); };
    rewardedAd->OnAdOpening += [this] { OnAdOpeningEvent.Invoke(); };
    rewardedAd->OnAdFailedToShow += [this](const AdError&) { OnAdFailedToShowEvent.Invoke(); };
    rewardedAd->OnAdClosed += [this] {
        RequestAndLoadRewardedAd();
        OnAdClosedEvent.Invoke();
    };
    rewardedAd->OnUserEarnedReward += [this](const Reward&) { HandleUserEarnedReward(); };
    rewardedAd->LoadAd(CreateAdRequest());
}

bool AdsControl::GetRewardAvailable() const { return rewardedAd && rewardedAd->IsLoaded(); }

// The callers check GetRewardAvailable first and show the notice themselves.
void AdsControl::ShowRewardedAd(REWARD_TYPE type) {
    if (!rewardedAd) return;
    currentType = type;
    rewardedAd->Show();
}

void AdsControl::ShowRWMediation(REWARD_TYPE type) {
    if (!GetRewardAvailable()) return;
    currentType = type;
    rewardedAd->Show();
}

void AdsControl::NoVideoNotice() {
    if (Notification::instance) Notification::instance->Warning("No available video at the moment.");
    SoundManager::Instance()->Play("Notification");
}

// ---- reward routing ----

void AdsControl::HandleUserEarnedReward() {
    if (!RouteReward(currentType)) return;
    OnUserEarnedRewardEvent.Invoke();
}

// Hands the reward to the live feature that asked for it. False when there is none, so
// nothing is granted and the hook stays quiet.
bool AdsControl::RouteReward(REWARD_TYPE type) {
    Scene* scene = gameObject().scene();
    if (!scene) return false;
    switch (type) {
        case REWARD_TYPE::BOOST: {
            auto* receiver = scene->FindObjectOfType<BoostManager>();
            if (!receiver) return false;
            receiver->GetRWBoost();
            return true;
        }
        case REWARD_TYPE::BARRIER: {
            auto* receiver = scene->FindObjectOfType<BarrierController>();
            if (!receiver) return false;
            receiver->GetRWBarrier();
            return true;
        }
        case REWARD_TYPE::FREE_COIN: {
            auto* receiver = scene->FindObjectOfType<GetFreeCoin>();
            if (!receiver) return false;
            receiver->GetRWCoin();
            return true;
        }
        case REWARD_TYPE::DOUBLE_COIN: {
            auto* receiver = scene->FindObjectOfType<OfflinePopup>();
            if (!receiver) return false;
            receiver->GetRWDoubleCoin();
            return true;
        }
        // The special hire was applied when the video was asked for.
        case REWARD_TYPE::HIRE_MANAGER: return true;
        // Joins with the manager sale: SellManagerPopup::GetRWSellManager().
        case REWARD_TYPE::SELL_MANAGER: return false;
    }
    return false;
}
