#include "Assets/Scripts/OfflinePopup.h"

#include <algorithm>
#include <string>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/CoinItemPool.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Numbers.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

void OfflinePopup::BindMethods(MethodBinder<OfflinePopup>& m) {
    m("Close", &OfflinePopup::Close);
    m("DoubleReward", &OfflinePopup::DoubleReward);
}

void OfflinePopup::Bind(FieldBinder& b) {
    b("offlineCash", offlineCash);
    b("rewardedCash", rewardedCash);
    b("popup", popup);
    std::string asset = "config.json";
    b("config", asset);
    if (b.mode() == FieldBinder::Mode::Read) config = TuningAsset::Load(asset);
    b("coinItemPool", coinItemPool);
    b("targetCoinLabel", targetCoinLabel);
    b("offlineTime", offlineTime);
    b("incomeRate", incomeRate);
}

void OfflinePopup::Start() {
    if (auto* ads = AdsControl::Instance())
        ads->JoinRewards(AdsControl::REWARD_TYPE::DOUBLE_COIN, *this, [this] { GetRWDoubleCoin(); });
    if (!config) config = DataManager::Instance()->configuration;
    Show();
}

void OfflinePopup::OnDestroy() {
    if (auto* ads = AdsControl::Instance()) ads->LeaveRewards(*this);
}

// The boost manager sits before this component in the scene, so on a return its catch-up
// has already taken the time away off every boost.
void OfflinePopup::OnApplicationPause(bool paused) {
    if (!paused) Show();
}

void OfflinePopup::Show() {
    if (!config) return;
    Restaurant& restaurant = DataManager::Instance()->database.current();
    int away = GameUtilities::DateTime::Offline(restaurant.dateTime);
    // A stamp in the future (the clock set back) is no absence.
    if (away <= 0 || restaurant.idleCash <= 0 || away < config->general.minOfflineTime) return;
    int paid = std::min(away, config->general.maxOfflineTime);

    long long items = 0;
    for (const Boost& boost : restaurant.boost.boosts) items = Numbers::AddSaturating<long long>(items, boost.effective);
    double itemFactor = items == 0 ? 1.0 : static_cast<double>(items);
    double adFactor = restaurant.boost.boostRemaining != 0 ? config->boost.boostIncomeEffective : 1;
    double earnings = Numbers::Capped(restaurant.idleCash * paid * config->boost.offlineBoostEffective * itemFactor * adFactor);
    if (!(earnings > 0)) return;   // nothing to collect: no panel that could not be closed

    // A new absence replaces whatever was still waiting: the time before it was paid for
    // then, or lost with the popup left open.
    offlineCashGain = earnings;
    GameUtilities::String::ToText(offlineCash, GameUtilities::Currencies::Convert(earnings));
    GameUtilities::String::ToText(rewardedCash, GameUtilities::Currencies::Convert(Numbers::Capped(earnings * 2)));
    std::string awayText = "You were away for " + GameUtilities::DateTime::Convert(away);
    if (paid < away) awayText += " (" + GameUtilities::DateTime::Convert(paid) + " paid)";
    GameUtilities::String::ToText(offlineTime, awayText);
    GameUtilities::String::ToText(incomeRate, GameUtilities::Currencies::Convert(restaurant.idleCash) + "/s");
    GameUtilities::Show(popup, true);
}

void OfflinePopup::Close(int factor) {
    // Collect always closes the panel; collected already (a second tap, a late reward),
    // nothing is waiting and nothing is paid.
    GameUtilities::Show(popup, false);
    if (!(offlineCashGain > 0) || factor < 1) {
        offlineCashGain = 0;
        return;
    }
    double amount = Numbers::Capped(offlineCashGain * factor);
    offlineCashGain = 0;
    // Saved once the last coin has landed: a crash before that pays the absence again at
    // the next start, one after it neither loses the cash nor pays it twice.
    auto save = [] { DataManager::Instance()->SaveDatabase(); };
    if (coinItemPool) {
        coinItemPool->Pool(targetCoinLabel, amount, save);
        return;
    }
    GameManager::Instance()->SetCash(amount);
    save();
}

void OfflinePopup::DoubleReward() {
    AdsControl* ads = AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        AdsControl::NoVideoNotice();
        return;
    }
    ads->ShowRewardedAd(AdsControl::REWARD_TYPE::DOUBLE_COIN);
}

void OfflinePopup::GetRWDoubleCoin() { Close(2); }
