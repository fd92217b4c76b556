#include "Assets/Scripts/AdsControl.h"

#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdNetwork.h"

void AdsControl::BindMethods(MethodBinder<AdsControl>& m) {
    m("RequestAndLoadRewardedAd", &AdsControl::RequestAndLoadRewardedAd);
    m("RequestBannerAd", &AdsControl::RequestBannerAd);
    m("ShowBannerAd", &AdsControl::ShowBannerAd);
    m("HideBannerAd", &AdsControl::HideBannerAd);
    m("DestroyBannerAd", &AdsControl::DestroyBannerAd);
    m("RequestAndLoadInterstitialAd", &AdsControl::RequestAndLoadInterstitialAd);
    m("ShowInterstitialAd", &AdsControl::ShowInterstitialAd);
    m("DestroyInterstitialAd", &AdsControl::DestroyInterstitialAd);
    m("ShowInterstitalMediation", &AdsControl::ShowInterstitalMediation);
    m("RequestAndLoadRewardedInterstitialAd", &AdsControl::RequestAndLoadRewardedInterstitialAd);
    m("ShowRewardedInterstitialAd", &AdsControl::ShowRewardedInterstitialAd);
}

void AdsControl::Bind(FieldBinder& b) {
    b("Android_AppID", Android_AppID);
    b("IOS_AppID", IOS_AppID);
    b("Android_Banner_Key", Android_Banner_Key);
    b("IOS_Banner_Key", IOS_Banner_Key);
    b("Android_Interestital_Key", Android_Interestital_Key);
    b("IOS_Interestital_Key", IOS_Interestital_Key);
    b("Android_RW_Key", Android_RW_Key);
    b("IOS_RW_Key", IOS_RW_Key);
    b("OnAdLoadedEvent", loadedListeners);
    b("OnAdFailedToLoadEvent", failedToLoadListeners);
    b("OnAdOpeningEvent", openingListeners);
    b("OnAdFailedToShowEvent", failedToShowListeners);
    b("OnUserEarnedRewardEvent", earnedListeners);
    b("OnAdClosedEvent", closedListeners);
    b("houseAds", houseAds);
    b("bannerParent", bannerParent);
    if (b.mode() != FieldBinder::Mode::Read) return;
    // Every call the scene authored must reach an operation, or the scene does not load.
    auto check = [](const std::vector<SceneCall>& calls, const std::string& name) {
        for (std::size_t i = 0; i < calls.size(); ++i) calls[i].Check(name + "[" + std::to_string(i) + "]");
    };
    check(loadedListeners, "OnAdLoadedEvent");
    check(failedToLoadListeners, "OnAdFailedToLoadEvent");
    check(openingListeners, "OnAdOpeningEvent");
    check(failedToShowListeners, "OnAdFailedToShowEvent");
    check(earnedListeners, "OnUserEarnedRewardEvent");
    check(closedListeners, "OnAdClosedEvent");
    for (std::size_t i = 0; i < houseAds.size(); ++i) houseAds[i].opens.Check("houseAds[" + std::to_string(i) + "].opens");
}

// ---- the one instance ----

void AdsControl::Awake() {
    if (!Register()) return;
    // The scene's listeners hear the hooks from the first ad on.
    auto listen = [](Event<>& hook, const std::vector<SceneCall>& listeners) {
        hook += [&listeners] {
            for (const SceneCall& listener : listeners) listener.Invoke();
        };
    };
    listen(OnAdLoadedEvent, loadedListeners);
    listen(OnAdFailedToLoadEvent, failedToLoadListeners);
    listen(OnAdOpeningEvent, openingListeners);
    listen(OnAdFailedToShowEvent, failedToShowListeners);
    listen(OnUserEarnedRewardEvent, earnedListeners);
    listen(OnAdClosedEvent, closedListeners);
}

// Once the controller is on its way out, nothing the SDK or the network still holds may
// reach it: the token expires, and the network forgets what this controller told it.
void AdsControl::Leave() {
    if (IsInstance()) {
        // The SDK's thread may still be about to call back into this controller, and it
        // reads the token: it has finished before the token goes.
        Ads::Shutdown();
        HouseAdNetwork::ClearGameSettings();
        Unregister();
    }
    rewardReceivers.clear();
    alive.reset();
}

void AdsControl::OnDestroy() { Leave(); }

AdsControl::~AdsControl() { Leave(); }

// The controller keeps nothing of its own across a pause.
void AdsControl::OnApplicationPause(bool) {}

// ---- start-up ----

void AdsControl::Start() {
    if (!IsInstance()) return;
    TellTheNetwork();
    Ads::SetiOSAppPauseOnBackground(true);
    Ads::Initialize([this](InitializationStatus status) { HandleInitCompleteAction(status); });
}

// The house ads advertise the game's features; what a tap opens is the scene's call,
// made by the game, never by the network.
void AdsControl::TellTheNetwork() {
    std::vector<HouseCampaign> campaigns;
    for (const HouseAd& ad : houseAds) {
        HouseCampaign campaign{ad.title, ad.text, ad.art, ad.action, {}};
        campaign.open = WhileAlive([opens = ad.opens] { opens.Invoke(); });
        campaigns.push_back(std::move(campaign));
    }
    HouseAdNetwork::SetCampaigns(std::move(campaigns));
    std::weak_ptr<bool> living = alive;
    HouseAdNetwork::SetBannerParent([this, living]() -> GameObject* { return living.expired() ? nullptr : bannerParent; });
}

// Runs on the SDK's thread: everything it does, the log line included, is handed to the
// main loop, where the game and its log live.
void AdsControl::HandleInitCompleteAction(InitializationStatus) {
    std::weak_ptr<bool> living = alive;
    MainThread::Post([this, living] {
        if (living.expired()) return;
        Log::Info("Initialization complete.");
        RequestBannerAd();
        RequestAndLoadInterstitialAd();
        RequestAndLoadRewardedAd();
    });
}

AdRequest AdsControl::CreateAdRequest() const { return AdRequest().AddKeyword(Ads::settings().keyword); }

void AdsControl::LoadFailed(const char* setting, const std::string& unitId, const AdError& error) {
    if (error.code == AdError::Code::UnknownUnit && reportedUnits.insert(setting).second)
        Log::Warning(std::string("ads: ") + setting +
                     (unitId.empty() ? " is not set" : " names no ad unit (\"" + unitId + "\")") +
                     "; that ad is not loaded");
    OnAdFailedToLoadEvent.Invoke();
}

// ---- rewarded video ----

void AdsControl::RequestAndLoadRewardedAd() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = std::make_shared<RewardedAd>(Android_RW_Key);
    rewardedAd->OnAdLoaded += WhileAlive([this] { OnAdLoadedEvent.Invoke(); });
    // A failed load is not retried: the next close (or a listener in the scene) reloads.
    rewardedAd->OnAdFailedToLoad += WhileAlive([this, unit = Android_RW_Key](const AdError& error) {
        LoadFailed("Android_RW_Key", unit, error);
    });
    rewardedAd->OnAdOpening += WhileAlive([this] { OnAdOpeningEvent.Invoke(); });
    rewardedAd->OnAdFailedToShow += WhileAlive([this](const AdError&) { OnAdFailedToShowEvent.Invoke(); });
    rewardedAd->OnAdClosed += WhileAlive([this] {
        RequestAndLoadRewardedAd();
        OnAdClosedEvent.Invoke();
    });
    rewardedAd->OnUserEarnedReward += WhileAlive([this](const Reward&) { HandleUserEarnedReward(); });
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

void AdsControl::JoinRewards(REWARD_TYPE type, Component& receiver, std::function<void()> pay) {
    rewardReceivers.push_back({type, &receiver, std::move(pay)});
}

void AdsControl::LeaveRewards(const Component& receiver) {
    std::erase_if(rewardReceivers, [&](const RewardReceiver& r) { return r.receiver == &receiver; });
}

// Hands the reward to the first live receiver of its purpose. False when there is none, so
// nothing is granted and the hook stays quiet.
bool AdsControl::RouteReward(REWARD_TYPE type) {
    // The special hire was applied when the video was asked for.
    if (type == REWARD_TYPE::HIRE_MANAGER) return true;
    for (const RewardReceiver& r : rewardReceivers) {
        if (r.type != type || !r.receiver->gameObject().activeInHierarchy()) continue;
        // Copied: paying may make a receiver join or leave.
        auto pay = r.pay;
        pay();
        return true;
    }
    return false;
}

// ---- banner ----

void AdsControl::RequestBannerAd() {
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_shared<BannerView>(Android_Banner_Key, AdSize::Banner(), AdPosition::Bottom);
    bannerView->OnAdLoaded += WhileAlive([this] { OnAdLoadedEvent.Invoke(); });
    bannerView->OnAdFailedToLoad += WhileAlive([this, unit = Android_Banner_Key](const AdError& error) {
        LoadFailed("Android_Banner_Key", unit, error);
    });
    bannerView->OnAdOpening += WhileAlive([this] { OnAdOpeningEvent.Invoke(); });
    bannerView->OnAdClosed += WhileAlive([this] { OnAdClosedEvent.Invoke(); });
    bannerView->LoadAd(CreateAdRequest());
}

void AdsControl::ShowBannerAd() {
    if (bannerView && bannerView->IsLoaded()) bannerView->Show();
}

void AdsControl::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

void AdsControl::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

// ---- interstitial ----

void AdsControl::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = std::make_shared<InterstitialAd>(Android_Interestital_Key);
    interstitialAd->OnAdLoaded += WhileAlive([this] { OnAdLoadedEvent.Invoke(); });
    interstitialAd->OnAdFailedToLoad += WhileAlive([this, unit = Android_Interestital_Key](const AdError& error) {
        LoadFailed("Android_Interestital_Key", unit, error);
    });
    interstitialAd->OnAdOpening += WhileAlive([this] { OnAdOpeningEvent.Invoke(); });
    interstitialAd->OnAdClosed += WhileAlive([this] {
        RequestAndLoadInterstitialAd();
        OnAdClosedEvent.Invoke();
    });
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdsControl::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdsControl::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// Every second call shows the interstitial: the counter lives beside the saved game, so
// the alternation goes on across restarts, and it is reset even when nothing is loaded.
void AdsControl::ShowInterstitalMediation() {
    PreferenceStore* store = PreferenceStore::Current();
    if (!store) return;
    int n = store->GetInt(showAdsKey, 0);
    if (n <= 0) {
        store->SetInt(showAdsKey, n + 1);
        return;
    }
    store->SetInt(showAdsKey, 0);
    ShowInterstitialAd();
}

// ---- rewarded interstitial (its reward is not used) ----

void AdsControl::RequestAndLoadRewardedInterstitialAd() {
    RewardedInterstitialAd::Load(
        rewardedInterstitialUnitId, CreateAdRequest(),
        WhileAlive([this](const std::shared_ptr<RewardedInterstitialAd>& ad, const std::optional<AdError>& error) {
            if (error || !ad) return;
            rewardedInterstitialAd = ad;
            std::weak_ptr<RewardedInterstitialAd> held = ad;
            auto clear = WhileAlive([this, held] {
                if (rewardedInterstitialAd == held.lock()) rewardedInterstitialAd.reset();
            });
            ad->OnAdClosed += clear;
            ad->OnAdFailedToShow += [clear](const AdError&) { clear(); };
        }));
}

void AdsControl::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->Show([](Reward) {});
}
