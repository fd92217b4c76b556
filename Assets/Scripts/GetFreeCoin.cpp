#include "Assets/Scripts/GetFreeCoin.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SoundManager.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

namespace {
using Date = std::tuple<int, int, int>;   // year, month, day: ordered as dates are

// The local date of a stored moment ("MM/dd/yyyy HH:mm:ss"); nothing when unreadable.
std::optional<Date> LocalDate(const std::string& text) {
    if (!Clock::IsReadable(text) || text.size() < 10) return std::nullopt;
    return Date{std::stoi(text.substr(6, 4)), std::stoi(text.substr(0, 2)), std::stoi(text.substr(3, 2))};
}

void SetInteractable(GameObject* control, bool value) {
    if (!control) return;
    if (auto* button = control->GetComponent<Button>()) button->interactable = value;
}
}  // namespace

void GetFreeCoin::BindMethods(MethodBinder<GetFreeCoin>& m) {
    m("GetFreeCash", &GetFreeCoin::GetFreeCash);
    m("WatchAdsFreeCash", &GetFreeCoin::WatchAdsFreeCash);
}

void GetFreeCoin::Bind(FieldBinder& b) {
    std::string asset = "config.json";
    b("config", asset);
    if (b.mode() == FieldBinder::Mode::Read) config = TuningAsset::Load(asset);
    b("watchAdsRemaining", watchAdsRemaining);
    b("watchAdsLabel", watchAdsLabel);
    b("freeCashButton", freeCashButton);
    b("watchAdsButton", watchAdsButton);
    b("notification", notification);
    b("freeCashLabel", freeCashLabel);
    b("bonusText", bonusText);
}

void GetFreeCoin::Start() {
    if (auto* ads = AdsControl::Instance())
        ads->JoinRewards(AdsControl::REWARD_TYPE::FREE_COIN, *this, [this] { GetRWCoin(); });
    if (!config) config = DataManager::Instance()->configuration;
    freeCoinData = &DataManager::Instance()->database.freeCashData;
    std::string bonus = "+";   // appended: GCC 12's optimiser warns falsely on "+" + text
    bonus += std::to_string(config->freeCash.diamondBonus);
    for (Label* label : bonusText) GameUtilities::String::ToText(label, bonus);
    cooldowing = StartCoroutine(Ticking());
}

void GetFreeCoin::OnDestroy() {
    if (auto* ads = AdsControl::Instance()) ads->LeaveRewards(*this);
}

// In the background the step stops; on return the rules are checked again from the stamps,
// so the time away is neither skipped nor stretched.
void GetFreeCoin::OnApplicationPause(bool paused) {
    if (!freeCoinData) return;
    StopCoroutine(cooldowing);
    cooldown = false;
    if (!paused) cooldowing = StartCoroutine(Ticking());
}

Coroutine GetFreeCoin::Ticking() {
    while (true) {
        FreeCashValidate();
        co_await oneSecond;
    }
}

// ---- the rules ----

// Video claims counted on the date of the last one; a later date starts again at 0. A date
// ahead of today (the clock set back) keeps its count.
int GetFreeCoin::ClaimsToday() const {
    auto last = LocalDate(freeCoinData->lastTimeWatchAd);
    auto today = LocalDate(Clock::NowText());
    if (last && today && *today > *last) return 0;
    return std::max(0, freeCoinData->watchAds);
}

bool GetFreeCoin::FreeAvailable() const { return freeCoinData && freeCoinData->free; }

int GetFreeCoin::VideoClaimsLeft() const {
    if (!freeCoinData || !config) return 0;
    return std::max(0, config->freeCash.watchAdLimited - ClaimsToday());
}

// Between two video claims. A record without any (a new game stamps its creation) has none
// to wait for; a stamp in the future keeps the wait going until the clock gets there.
int GetFreeCoin::CooldownLeft() const {
    if (!freeCoinData || !config || freeCoinData->watchAds <= 0) return 0;
    if (!Clock::Parse(freeCoinData->lastTimeWatchAd)) return 0;
    long long since = GameUtilities::DateTime::Offline(freeCoinData->lastTimeWatchAd);
    long long left = config->freeCash.cooldownPerAds - since;
    return left > 0 ? static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())) : 0;
}

void GetFreeCoin::FreeCashValidate() {
    if (!freeCoinData || !config) return;
    currentTime = Clock::NowText();
    // A claim stamped ahead of now (taken with the clock far ahead) counts as taken now: the
    // gift comes back at the next local midnight and the video wait runs from now, instead of
    // both being blocked until the clock reaches that date.
    for (std::string* stamp : {&freeCoinData->lastTimeGetFree, &freeCoinData->lastTimeWatchAd})
        if (auto moment = Clock::Parse(*stamp); moment && *moment > Clock::Now()) *stamp = currentTime;
    // The free claim comes back with each new local date after the one it was taken on.
    if (!freeCoinData->free) {
        auto taken = LocalDate(freeCoinData->lastTimeGetFree);
        auto today = LocalDate(currentTime);
        if (!taken || (today && *today > *taken)) freeCoinData->free = true;
    }
    cooldown = VideoClaimsLeft() > 0 && CooldownLeft() > 0;
    ShowView();
}

void GetFreeCoin::ShowView() {
    bool free = FreeAvailable();
    bool video = VideoAvailable();
    int left = VideoClaimsLeft();
    SetInteractable(freeCashButton, free);
    SetInteractable(watchAdsButton, video);
    GameUtilities::String::ToText(freeCashLabel, free ? "Claim" : "Tomorrow");
    GameUtilities::String::ToText(watchAdsRemaining, std::to_string(left) + " of " +
                                                         std::to_string(config->freeCash.watchAdLimited) + " left today");
    if (left == 0) GameUtilities::String::ToText(watchAdsLabel, "Tomorrow");
    else if (cooldown) GameUtilities::String::ToText(watchAdsLabel, GameUtilities::DateTime::Convert(CooldownLeft()));
    else GameUtilities::String::ToText(watchAdsLabel, "Watch video");
    const bool open[] = {free || video, free, video};
    for (std::size_t i = 0; i < notification.size(); ++i) GameUtilities::Show(notification[i], i < 3 && open[i]);
}

// ---- the claims ----

void GetFreeCoin::GetFreeCash() {
    FreeCashValidate();
    if (!FreeAvailable()) return;
    freeCoinData->free = false;
    freeCoinData->lastTimeGetFree = Clock::NowText();
    Grant();
}

void GetFreeCoin::WatchAdsFreeCash() {
    FreeCashValidate();
    if (!VideoAvailable()) return;
    AdsControl* ads = AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        AdsControl::NoVideoNotice();
        return;
    }
    ads->ShowRewardedAd(AdsControl::REWARD_TYPE::FREE_COIN);
}

void GetFreeCoin::GetRWCoin() {
    FreeCashValidate();
    // Only a video asked for while a claim was open gets here; a stray reward past the
    // limit or inside the cooldown grants nothing.
    if (!VideoAvailable()) return;
    freeCoinData->watchAds = ClaimsToday() + 1;
    freeCoinData->lastTimeWatchAd = Clock::NowText();
    Grant();
}

void GetFreeCoin::Grant() {
    int bonus = config->freeCash.diamondBonus;
    GameManager::Instance()->SetDiamond(bonus);
    if (Notification::instance)
        Notification::instance->Warning("Received <color=#00FFDFFF>" + std::to_string(bonus) + "</color> diamond");
    SoundManager::Instance()->Play("Rewarded");
    // A claim is kept the moment it is taken: a crash now neither loses it nor opens it again.
    DataManager::Instance()->SaveDatabase();
    FreeCashValidate();
}
