/*
 * Fills one row with a manager from the roster and turns presses on it into calls on ManagerPopup
 * or on the station's ManagerController. Initialize points the row at a roster entry and draws it;
 * after that Update redraws the parts that depend on whether the skill is ready. Rows are reused,
 * so the profile pointer changes over a row's life and may be null, and each control method tests
 * it before acting. The text helpers are static and work from their arguments alone, without a
 * row.
 */
#include "Assets/Scripts/ManagerItem.h"

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"

void ManagerItem::BindMethods(MethodBinder<ManagerItem>& m) {
    m("Assign", &ManagerItem::Assign);
    m("Unassign", &ManagerItem::Unassign);
    m("Sell", &ManagerItem::Sell);
    m("Activate", &ManagerItem::Activate);
}

void ManagerItem::Bind(FieldBinder& b) {
    b("assignedLayout", assignedLayout);
    b("unassignLayout", unassignLayout);
    b("skillImage", skillImage);
    b("avatarImage", avatarImage);
    b("durationText", durationText);
    b("effectiveText", effectiveText);
    b("experienceText", experienceText);
}

// ---- texts ----

const char* ManagerItem::ExperienceName(Experience experience) {
    switch (experience) {
        case Experience::Junior: return "Junior";
        case Experience::Senior: return "Senior";
        case Experience::Expert: return "Expert";
        case Experience::Master: return "Master";
    }
    // Reached only by a value outside the four grades, which then shows as empty text.
    return "";
}

const char* ManagerItem::LocationName(Location location) {
    switch (location) {
        case Location::Kitchen: return "Kitchen";
        case Location::Elevator: return "Elevator";
        case Location::Restaurant: return "Restaurant";
    }
    return "";
}

void ManagerItem::ShowExperience(Label* label, Experience experience) {
    if (!label) return;
    const GameProcess& process = *GameProcess::Instance();
    label->color = process.GetManagerTextColor(experience);
    label->outlineColor = process.GetManagerBorderColor(experience);
    label->Touch();
    GameUtilities::String::ToText(label, ExperienceName(experience));
}

std::string ManagerItem::DurationText(const ManagerProfile& profile) {
    int seconds = GameProcess::Instance()->GetManagerSkillDuration(profile.experience, profile.skill);
    return "Duration: " + GameUtilities::DateTime::Convert(seconds);
}

std::string ManagerItem::EffectText(const ManagerProfile& profile) {
    int value = GameProcess::Instance()->GetManagerSkillEffective(profile.experience, profile.skill);
    // The number is the same for every skill; only the wording tells a percentage from a factor. A
    // value of 3 reads "x3 Cooking Speed" for one skill and "-3% Upgrade Cost" for another.
    std::string amount = std::to_string(value);
    switch (profile.skill) {
        case ManagerSkill::UpgradeCost: return "-" + amount + "% Upgrade Cost";
        case ManagerSkill::WalkingSpeed: return "x" + amount + " Walking Speed";
        case ManagerSkill::CookingSpeed: return "x" + amount + " Cooking Speed";
        case ManagerSkill::LoadingSpeed: return "x" + amount + " Loading Speed";
        case ManagerSkill::MovementSpeed: return "x" + amount + " Movement Speed";
        case ManagerSkill::LoadExpansion: return "x" + amount + " Load Expansion";
    }
    return amount;
}

// ---- the row ----

void ManagerItem::Initialize(ManagerProfile* shown) {
    // A null entry leaves the old look in place, but the row no longer reacts: Update and the
    // controls stop at their null tests.
    profile = shown;
    if (!profile) return;
    const GameProcess& process = *GameProcess::Instance();
    GameUtilities::Show(assignedLayout, profile->assign);
    GameUtilities::Show(unassignLayout, !profile->assign);
    if (avatarImage) avatarImage->sprite = process.GetManagerAvatarSprite(profile->experience);
    // Forgets the look left by the previous manager. Without this, a reused row whose new manager
    // has the same readiness would keep the old skill icon, because ShowReady skips an unchanged
    // state.
    shownReady = -1;
    ShowReady(profile->state == ManagerState::Ready);
    ShowExperience(experienceText, profile->experience);
    GameUtilities::String::ToText(durationText, DurationText(*profile));
    GameUtilities::String::ToText(effectiveText, EffectText(*profile));
}

void ManagerItem::Assign() {
    if (!profile || profile->assign) return;
    ManagerProfile* target = profile;
    // The flag is set before the popup is called because the new row picks its layout from it.
    // ManagerPopup::Assign clears it again if the manager is of the wrong kind.
    target->assign = true;
    // Hiding the row frees it for PlaceRow, which may take this same object for the other list and
    // point it at the manager again.
    gameObject().SetActive(false);
    ManagerPopup::Instance()->Assign(target);
}

void ManagerItem::Unassign() {
    if (!profile || !profile->assign) return;
    ManagerProfile* target = profile;
    target->assign = false;
    gameObject().SetActive(false);
    ManagerPopup::Instance()->Unassign(target);
}

void ManagerItem::Sell() {
    if (!profile) return;
    ManagerPopup::Instance()->SellConfirm(profile, &gameObject());
}

void ManagerItem::Activate() {
    if (!profile || !profile->assign || profile->state != ManagerState::Ready) return;
    // The slot is looked up from the profile, and must still hold this very entry, so a row that
    // is out of date cannot start another manager's skill.
    ManagerController* slot = GameManager::Instance()->SlotOf(profile->location, profile->kitchenFloor);
    if (!slot || slot->managerProfile != profile) return;
    slot->ManagerActivate();
    ShowReady(false);
}

void ManagerItem::Update() {
    // Waiting managers keep the look Initialize gave them.
    if (profile && profile->assign) ShowReady(profile->state == ManagerState::Ready);
}

void ManagerItem::ShowReady(bool ready) {
    // Runs every frame for an assigned row, so an unchanged state returns before the sprite lookup
    // and the search through the layout's children.
    if (!profile || shownReady == static_cast<int>(ready)) return;
    shownReady = ready;
    if (skillImage) skillImage->sprite = GameProcess::Instance()->GetManagerSkillSprite(profile->skill, ready);
    if (Button* activate = ControlOf(assignedLayout, "ManagerItem.Activate")) activate->interactable = ready;
}

Button* ManagerItem::ControlOf(GameObject* layout, const char* call) {
    if (!layout) return nullptr;
    std::vector<Button*> controls;
    layout->GetComponentsInChildren(controls, true);
    for (Button* control : controls)
        if (control->call == call) return control;
    return nullptr;
}
