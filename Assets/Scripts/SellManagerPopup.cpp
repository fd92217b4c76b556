/*
 * Shows a manager's details and offers two ways of selling, each held as a callback from Show.
 * Sell(false) runs the first at once; Sell(true) requests a rewarded video, and the second runs
 * only when GetRWSellManager is called for the reward. Both ways end in Cancel, which drops the
 * two callbacks and hides the popup.
 */
#include "Assets/Scripts/SellManagerPopup.h"

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/ManagerItem.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Image.h"
#include "platform/Label.h"

// The registered callback captures this, so OnDestroy has to withdraw it before the component is
// gone.
void SellManagerPopup::Start() {
    if (auto* ads = AdsControl::Instance())
        ads->JoinRewards(AdsControl::REWARD_TYPE::SELL_MANAGER, *this, [this] { GetRWSellManager(); });
}

void SellManagerPopup::OnDestroy() {
    if (auto* ads = AdsControl::Instance()) ads->LeaveRewards(*this);
}

void SellManagerPopup::BindMethods(MethodBinder<SellManagerPopup>& m) {
    m("Sell", &SellManagerPopup::Sell);
    m("Cancel", &SellManagerPopup::Cancel);
}

void SellManagerPopup::Bind(FieldBinder& b) {
    b("price", price);
    b("duration", duration);
    b("effective", effective);
    b("experience", experience);
    b("skillIamge", skillIamge);
    b("avatarImage", avatarImage);
    b("popup", popup);
}

void SellManagerPopup::Show(const ManagerProfile* profile, std::function<void()> sellHalf,
                            std::function<void()> sellFull) {
    // Without a profile nothing changes, and callbacks from an earlier Show stay in place.
    if (!profile) return;
    onSellHalf = std::move(sellHalf);
    onSellFull = std::move(sellFull);
    const GameProcess& process = *GameProcess::Instance();
    if (skillIamge) skillIamge->sprite = process.GetManagerSkillSprite(profile->skill, true);
    if (avatarImage) avatarImage->sprite = process.GetManagerAvatarSprite(profile->experience);
    GameUtilities::String::ToText(price, GameUtilities::Currencies::Convert(profile->price));
    ManagerItem::ShowExperience(experience, profile->experience);
    GameUtilities::String::ToText(duration, ManagerItem::DurationText(*profile));
    GameUtilities::String::ToText(effective, ManagerItem::EffectText(*profile));
    SoundManager::Instance()->Play("Popup");
    GameUtilities::Show(popup, true);
}

void SellManagerPopup::Sell(bool value) {
    if (!value) {
        // Taken out first: the sale may open other panels, never pay twice.
        std::function<void()> sale = std::move(onSellHalf);
        if (sale) sale();
        // Cancel comes after the sale, so a callback that calls Show on this same popup would have
        // its new offer cleared and hidden again.
        Cancel();
        return;
    }
    AdsControl* ads = AdsControl::Instance();
    if (ads && ads->GetRewardAvailable()) {
        // The panel stays open with the sale pending until the video's reward arrives.
        ads->ShowRewardedAd(AdsControl::REWARD_TYPE::SELL_MANAGER);
    } else {
        // Both callbacks are kept when no video is available, so the player can still choose the
        // other sale or try again.
        AdsControl::NoVideoNotice();
    }
}

// Cancelling while the reward is pending empties onSellFull, so a reward arriving afterwards sells
// nothing. Moving the callback out first also keeps a repeated reward from selling twice.
void SellManagerPopup::GetRWSellManager() {
    std::function<void()> sale = std::move(onSellFull);
    if (sale) sale();
    Cancel();
}

void SellManagerPopup::Cancel() {
    onSellHalf = nullptr;
    onSellFull = nullptr;
    GameUtilities::Show(popup, false);
}
