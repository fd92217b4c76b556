#include "Assets/Scripts/ManagerController.h"

#include <chrono>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Numbers.h"
#include "platform/SkeletonAnimation.h"

namespace {

// A phase length less the time away, kept inside an int: a clock set far back must give a
// long phase, not an overflow.
int Less(int length, long long elapsed) { return Numbers::Saturate(static_cast<long long>(length) - elapsed); }

// The figure's skin for a grade; a Master keeps whatever skin the figure wears.
const char* SkinOf(Experience experience) {
    switch (experience) {
        case Experience::Junior: return "Manager01";
        case Experience::Senior: return "Manager02";
        case Experience::Expert: return "Manager03";
        default: return nullptr;
    }
}

}  // namespace

void ManagerController::BindMethods(MethodBinder<ManagerController>& m) {
    m("ManagerActivate", &ManagerController::ManagerActivate);
}

void ManagerController::Bind(FieldBinder& b) {
    b("timeText", timeText);
    b("skillSprite", skillSprite);
    b("activeButton", activeButton);
    b("emptyManager", emptyManager);
    b("targetManager", targetManager);
    b("boostEffect", boostEffect);
    b("boostController", boostController);
    b("skeletonGraphic", skeletonGraphic);
}

// ---- putting a manager in and taking it out ----

void ManagerController::ManagerAssign() {
    if (!managerProfile) return;
    ManagerProfile& profile = *managerProfile;
    const GameProcess& process = *GameProcess::Instance();
    // A slot that is handed a new manager without being emptied first must not keep the
    // old manager's countdowns running on the new one's record.
    StopLoops();
    hasManager = true;
    GameUtilities::Show(emptyManager, false);
    GameUtilities::Show(targetManager, true);
    if (skeletonGraphic) {
        if (const char* skin = SkinOf(profile.experience)) skeletonGraphic->SetSkin(skin);
        skeletonGraphic->SetToSetupPose();
    }
    if (skillSprite) skillSprite->sprite = process.GetManagerSkillSprite(profile.skill, true);

    // The phase is measured again from the moment it began; remainingTime only says
    // whether one is running.
    long long elapsed = GameUtilities::DateTime::Offline(profile.lastActive);
    if (profile.state == ManagerState::Cooldown && profile.remainingTime >= 1) {
        profile.remainingTime = Less(process.GetManagerSkillCooldown(profile.experience, profile.skill), elapsed);
        if (profile.remainingTime > 0) {
            StartCooldown();
        } else {
            profile.remainingTime = 0;
            profile.state = ManagerState::Ready;
        }
    }
    if (profile.state == ManagerState::Boosting && profile.remainingTime >= 1) {
        int left = Less(process.GetManagerSkillDuration(profile.experience, profile.skill), elapsed);
        profile.remainingTime = left;
        if (left > 0) {
            ActiveSkill();
            StartBoosting();
        } else {
            // The boost ran out while the game was closed; the cooldown began when it ended,
            // -left seconds ago. That moment is when the current phase began, so a later
            // restart measures the cooldown from it and not from the activation.
            profile.state = ManagerState::Cooldown;
            profile.lastActive = Clock::ToText(Clock::Now() + std::chrono::seconds(left));
            profile.remainingTime = Less(process.GetManagerSkillCooldown(profile.experience, profile.skill), -static_cast<long long>(left));
            if (profile.remainingTime > 0) {
                StartCooldown();
            } else {
                profile.remainingTime = 0;
                profile.state = ManagerState::Ready;
            }
        }
    }
    GameUtilities::Show(activeButton, profile.state == ManagerState::Ready);
    if (managerAssign) managerAssign();
}

ManagerProfile* ManagerController::AssignProfile(ManagerProfile* profile) {
    ManagerProfile* displaced = nullptr;
    if (hasManager && managerProfile && managerProfile != profile) {
        displaced = managerProfile;
        displaced->assign = false;
        ManagerUnassign();
    }
    managerProfile = profile;
    if (profile) profile->assign = true;
    ManagerAssign();
    return displaced;
}

void ManagerController::ManagerUnassign() {
    hasManager = false;
    if (boostController) boostController->Refresh();
    GameUtilities::Show(emptyManager, true);
    GameUtilities::Show(boostEffect, false);
    GameUtilities::Show(targetManager, false);
    StopLoops();
    if (managerProfile) {
        ManagerProfile& profile = *managerProfile;
        if (profile.state == ManagerState::Boosting) {
            // Taking a manager out ends its boost at once and costs a full cooldown.
            profile.state = ManagerState::Cooldown;
            profile.lastActive = Clock::NowText();
            profile.remainingTime = GameProcess::Instance()->GetManagerSkillCooldown(profile.experience, profile.skill);
        }
        if (profile.skill == ManagerSkill::UpgradeCost) RaiseCashChange();
    }
    GameUtilities::String::ToText(timeText, "");
    managerProfile = nullptr;
}

// ---- the skill ----

void ManagerController::ManagerActivate() {
    if (!managerProfile) return;
    ManagerProfile& profile = *managerProfile;
    StopLoops();
    GameUtilities::Show(activeButton, false);
    profile.state = ManagerState::Boosting;
    profile.lastActive = Clock::NowText();
    profile.remainingTime = GameProcess::Instance()->GetManagerSkillDuration(profile.experience, profile.skill);
    ActiveSkill();
    SoundManager::Instance()->Play("Boost");
    StartBoosting();
}

void ManagerController::ActiveSkill() {
    if (!managerProfile || !boostController) return;
    const ManagerProfile& profile = *managerProfile;
    int value = GameProcess::Instance()->GetManagerSkillEffective(profile.experience, profile.skill);
    BoostController& boost = *boostController;
    switch (profile.skill) {
        case ManagerSkill::UpgradeCost:
            boost.upgradeCostReduced = value;
            // Every price and level-up badge recomputes with the reduced price.
            RaiseCashChange();
            break;
        case ManagerSkill::WalkingSpeed: boost.walkingSpeedBoost = static_cast<float>(value); break;
        case ManagerSkill::CookingSpeed: boost.cookingSpeedBoost = static_cast<float>(value); break;
        case ManagerSkill::LoadingSpeed: boost.loadingSpeedBoost = static_cast<float>(value); break;
        case ManagerSkill::MovementSpeed: boost.movementSpeedBoost = static_cast<float>(value); break;
        case ManagerSkill::LoadExpansion: boost.loadExpansionBoost = static_cast<float>(value); break;
    }
}

// ---- the two timed phases ----

void ManagerController::StartBoosting() { boosting = StartCoroutine(Boosting()); }
void ManagerController::StartCooldown() { cooldown = StartCoroutine(Cooldown()); }

void ManagerController::StopLoops() {
    if (cooldown) StopCoroutine(cooldown);
    if (boosting) StopCoroutine(boosting);
}

Coroutine ManagerController::Boosting() {
    GameUtilities::Show(boostEffect, true);
    while (managerProfile->remainingTime >= 1) {
        GameUtilities::String::ToText(timeText, GameUtilities::DateTime::Convert(managerProfile->remainingTime));
        co_await oneSecond;
        if (managerProfile->remainingTime >= 1) managerProfile->remainingTime--;
    }
    ManagerProfile& profile = *managerProfile;
    if (boostController) boostController->Refresh();
    profile.state = ManagerState::Cooldown;
    profile.lastActive = Clock::NowText();
    profile.remainingTime = GameProcess::Instance()->GetManagerSkillCooldown(profile.experience, profile.skill);
    if (profile.skill == ManagerSkill::UpgradeCost) RaiseCashChange();
    boosting = {};
    StartCooldown();
}

Coroutine ManagerController::Cooldown() {
    GameUtilities::Show(boostEffect, false);
    while (managerProfile->remainingTime >= 1) {
        GameUtilities::String::ToText(timeText, GameUtilities::DateTime::Convert(managerProfile->remainingTime));
        co_await oneSecond;
        if (managerProfile->remainingTime >= 1) managerProfile->remainingTime--;
    }
    GameUtilities::Show(activeButton, true);
    managerProfile->state = ManagerState::Ready;
    GameUtilities::String::ToText(timeText, "");
    cooldown = {};
}

void ManagerController::RaiseCashChange() {
    GameManager* game = GameManager::Instance();
    if (game->database) game->onCashChange.Invoke(game->database->cash);
}
