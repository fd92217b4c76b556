#include "Assets/Scripts/BoostManager.h"

#include <algorithm>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/SoundManager.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Numbers.h"
#include "platform/Scene.h"

namespace {
// A timer after `away` seconds: what is left, or 0. A stamp in the future (the clock set
// back, a flight west) is no absence: it must never turn into boost time the player did
// not earn.
int AfterAbsence(int remaining, int away) {
    if (away <= 0) return remaining;
    return away < remaining ? remaining - away : 0;
}
}  // namespace

void BoostManager::BindMethods(MethodBinder<BoostManager>& m) {
    m("WatchAdBoost", &BoostManager::WatchAdBoost);
    m("ShowPopup", &BoostManager::ShowPopup);
}

void BoostManager::Bind(FieldBinder& b) {
    b("boostBorder", boostBorder);
    b("nextBoostFill", nextBoostFill);
    b("currentBoostFill", currentBoostFill);
    b("boostItem", boostItem);
    b("spriteBoost", spriteBoost);
    b("boostDescription", boostDescription);
    b("inventoryEffective", inventoryEffective);
    b("mainScreenEffective", mainScreenEffective);
    b("inventoryRemaining", inventoryRemaining);
    b("mainScreenRemaining", mainScreenRemaining);
    b("boostVFX", boostVFX);
    b("targetPopup", targetPopup);
    b("enablePanel", enablePanel);
    b("disablePanel", disablePanel);
    b("boostBadge", boostBadge);
    std::string asset = "config.json";
    b("configuration", asset);
    if (b.mode() == FieldBinder::Mode::Read) configuration = TuningAsset::Load(asset);
}

// ---- the one instance ----

void BoostManager::Awake() { Register(); }

void BoostManager::Start() {
    if (!IsInstance()) return;
    if (auto* ads = AdsControl::Instance())
        ads->JoinRewards(AdsControl::REWARD_TYPE::BOOST, *this, [this] { GetRWBoost(); });
    if (boostBadge)
        if (auto* badge = boostBadge->GetComponent<Button>()) badge->onClick += [this] { ShowPopup(true); };
}

void BoostManager::OnDestroy() {
    if (auto* ads = AdsControl::Instance()) ads->LeaveRewards(*this);
    Unregister();
}

// ---- start-up and absence ----

void BoostManager::Initialize() {
    if (!configuration) configuration = DataManager::Instance()->configuration;
    restaurant = &DataManager::Instance()->database.current();
    boostData = &restaurant->boost;
    OfflineTimeCalculate();
    TotalEffectiveCompute();
    AdBoostPopupDisplay();
}

void BoostManager::OfflineTimeCalculate() {
    if (!boostData || !restaurant) return;
    int away = GameUtilities::DateTime::Offline(restaurant->dateTime);
    boostData->boostRemaining = AfterAbsence(boostData->boostRemaining, away);
    for (Boost& boost : boostData->boosts) boost.remaining = AfterAbsence(boost.remaining, away);
    RemoveEndedBoosts();
}

// Time in the background is taken off every boost when the game comes back. Going away
// needs nothing here: the save on pause stamps the moment.
void BoostManager::OnApplicationPause(bool paused) {
    if (paused || !boostData) return;
    OfflineTimeCalculate();
    TotalEffectiveCompute();
}

// A boost at 0 (or below, from an odd save) is over; one left in the list would keep
// multiplying the income forever.
void BoostManager::RemoveEndedBoosts() {
    std::erase_if(boostData->boosts, [](const Boost& boost) { return boost.remaining <= 0; });
}

// ---- the multiplier ----

void BoostManager::TotalEffectiveCompute() {
    if (!boostData || !configuration) return;
    const Configuration::Boost& tuning = configuration->boost;

    // Item multipliers add up: x2 and x3 make x5.
    long long sum = 0;
    for (const Boost& boost : boostData->boosts) sum += boost.effective;
    double itemFactor = sum == 0 ? 1.0 : static_cast<double>(sum);
    ShowItemIcons();

    bool adBoost = boostData->boostRemaining >= 1;
    double adFactor = adBoost ? tuning.boostIncomeEffective : 1;
    if (boostBorder) boostBorder->enabled = boostData->boostRemaining > 0;
    GameUtilities::Show(boostVFX, boostData->boostRemaining > 0);

    totalEffective = Numbers::ToInt(static_cast<double>(tuning.onlineBoostEffective) * itemFactor * adFactor);
    if (mainScreenEffective) GameUtilities::Show(&mainScreenEffective->gameObject(), totalEffective > 1);
    // Appended rather than "x" + text: GCC 12's optimiser warns falsely on the latter.
    std::string effective = "x";
    effective += std::to_string(totalEffective);
    GameUtilities::String::ToText(inventoryEffective, effective);
    GameUtilities::String::ToText(mainScreenEffective, effective);

    // The next boost to end; with no item boost the countdown left from before stands.
    int candidate = totalRemaining;
    if (!boostData->boosts.empty()) {
        candidate = boostData->boosts.front().remaining;
        for (const Boost& boost : boostData->boosts)
            if (boost.remaining < candidate) candidate = boost.remaining;
    }
    if (candidate <= 0) {
        totalRemaining = boostData->boostRemaining;
        if (totalRemaining == 0) ShowRemaining("BOOST", "Unlimited");
    } else if (boostData->boostRemaining >= 1 && boostData->boostRemaining < candidate) {
        totalRemaining = boostData->boostRemaining;
    } else {
        totalRemaining = candidate;
    }

    if (totalRemaining > 0 && !boosting) loop = StartCoroutine(Boosting());

    // The permanent factor always applies, so the panel always shows its running section.
    GameUtilities::Show(enablePanel, true);
    GameUtilities::Show(disablePanel, false);
}

void BoostManager::ShowItemIcons() {
    const auto& boosts = boostData->boosts;
    for (std::size_t i = 0; i < boostItem.size(); ++i) {
        Image* slot = boostItem[i];
        if (!slot) continue;
        bool shown = i < boosts.size();
        slot->gameObject().SetActive(shown);
        if (!shown) continue;
        auto icon = std::find_if(spriteBoost.begin(), spriteBoost.end(),
                                 [&](const SpriteBoost& s) { return s.effective == boosts[i].effective; });
        // A multiplier without an icon still counts; its slot is just empty.
        slot->enabled = icon != spriteBoost.end();
        if (icon == spriteBoost.end()) continue;
        slot->sprite = icon->sprite;
        slot->gameObject().SetRectSize(icon->size);
    }
}

void BoostManager::ShowRemaining(const std::string& text, const std::string& inventoryText) {
    GameUtilities::String::ToText(mainScreenRemaining, text);
    GameUtilities::String::ToText(inventoryRemaining, inventoryText);
}

// ---- the countdown ----

Coroutine BoostManager::Boosting() {
    boosting = true;
    while (totalRemaining > 0) {
        if (boostData->boostRemaining > 0) --boostData->boostRemaining;
        for (Boost& boost : boostData->boosts) --boost.remaining;
        --totalRemaining;
        AdBoostPopupDisplay();
        std::string left = GameUtilities::DateTime::Convert(totalRemaining);
        ShowRemaining(left, left);
        co_await oneSecond;
        // A boost ended: drop it and find the next end (the loop goes on, it is not restarted).
        if (totalRemaining == 0) {
            RemoveEndedBoosts();
            TotalEffectiveCompute();
        }
    }
    boosting = false;
}

// ---- item boosts ----

void BoostManager::AddBoostItem(Boost boost) {
    if (!boostData) return;
    // An item with no time left grants nothing.
    if (boost.remaining <= 0) return;
    auto same = std::find_if(boostData->boosts.begin(), boostData->boosts.end(),
                             [&](const Boost& b) { return b.effective == boost.effective; });
    if (same != boostData->boosts.end())
        same->remaining = Numbers::Saturate(static_cast<long long>(same->remaining) + boost.remaining);
    else
        boostData->boosts.push_back(boost);
    TotalEffectiveCompute();
}

// ---- the video boost ----

void BoostManager::WatchAdBoost() {
    AdsControl* ads = AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        AdsControl::NoVideoNotice();
        return;
    }
    ads->ShowRewardedAd(AdsControl::REWARD_TYPE::BOOST);
}

void BoostManager::GetRWBoost() {
    if (!boostData || !configuration) return;
    const Configuration::Boost& tuning = configuration->boost;
    long long lengthened = static_cast<long long>(boostData->boostRemaining) + tuning.boostIncomeDuration;
    boostData->boostRemaining = Numbers::Saturate(std::min<long long>(lengthened, tuning.boostIncomeMaxDuration));
    TotalEffectiveCompute();
    AdBoostPopupDisplay();
}

void BoostManager::AdBoostPopupDisplay() {
    if (!boostData || !configuration) return;
    const Configuration::Boost& tuning = configuration->boost;
    long long remaining = boostData->boostRemaining;
    long long duration = tuning.boostIncomeDuration;
    long long maximum = tuning.boostIncomeMaxDuration;
    // Past the cap (a clock set back) there is nothing more to offer, not a negative time.
    int offered = Numbers::Saturate(std::max(0LL, std::min(duration, maximum - remaining)));
    GameUtilities::String::ToText(boostDescription, "<color=#009FD6FF>x" + std::to_string(tuning.boostIncomeEffective) +
                                                        " income</color> for additional " +
                                                        GameUtilities::DateTime::Convert(offered));
    if (maximum <= 0) return;
    double cap = static_cast<double>(maximum);
    if (nextBoostFill) nextBoostFill->SetFillAmount(static_cast<float>((static_cast<double>(remaining) + static_cast<double>(duration)) / cap));
    if (currentBoostFill) currentBoostFill->SetFillAmount(static_cast<float>(static_cast<double>(remaining) / cap));
}

// ---- the panel ----

void BoostManager::ShowPopup(bool value) {
    if (value) SoundManager::Instance()->Play("Popup");
    GameUtilities::Show(targetPopup, value);
}
