#include "Assets/Scripts/OverviewItem.h"

#include <string>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerItem.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Image.h"
#include "platform/Label.h"

void OverviewItem::BindMethods(MethodBinder<OverviewItem>& m) {
    m("ManagerActivate", &OverviewItem::ManagerActivate);
}

void OverviewItem::Bind(FieldBinder& b) {
    b("title", title);
    b("duration", duration);
    b("effective", effective);
    b("experience", experience);
    b("performance", performance);
    b("skillImage", skillImage);
    b("avatarImage", avatarImage);
    b("assignLayout", assignLayout);
    b("unassignLayout", unassignLayout);
}

void OverviewItem::Initialize(ManagerProfile* shown, Location where, double totalExtraction, int level) {
    profile = shown;
    location = where;
    floor = shown ? shown->kitchenFloor : -1;
    bool staffed = profile && profile->assign;
    GameUtilities::Show(assignLayout, staffed);
    GameUtilities::Show(unassignLayout, !staffed);
    GameUtilities::String::ToText(title, std::string(ManagerItem::LocationName(where)) + " Lv. " + std::to_string(level));
    if (!staffed) return;
    const GameProcess& process = *GameProcess::Instance();
    if (avatarImage) avatarImage->sprite = process.GetManagerAvatarSprite(profile->experience);
    bool ready = profile->state == ManagerState::Ready;
    if (skillImage) skillImage->sprite = process.GetManagerSkillSprite(profile->skill, ready);
    // The row is not refreshed while the overview is open: its control keeps this look.
    if (Button* activate = ManagerItem::ControlOf(assignLayout, "OverviewItem.ManagerActivate")) activate->interactable = ready;
    ManagerItem::ShowExperience(experience, profile->experience);
    GameUtilities::String::ToText(performance, GameUtilities::Currencies::Convert(totalExtraction) + "/s");
    GameUtilities::String::ToText(duration, ManagerItem::DurationText(*profile));
    GameUtilities::String::ToText(effective, ManagerItem::EffectText(*profile));
}

void OverviewItem::ManagerActivate() {
    if (!profile) return;
    // The row trusts its profile only while the station's slot still holds it.
    ManagerController* slot = GameManager::Instance()->SlotOf(location, floor);
    if (!slot || slot->managerProfile != profile || !profile->assign || profile->state != ManagerState::Ready) return;
    if (skillImage) skillImage->sprite = GameProcess::Instance()->GetManagerSkillSprite(profile->skill, false);
    if (Button* activate = ManagerItem::ControlOf(assignLayout, "OverviewItem.ManagerActivate")) activate->interactable = false;
    slot->ManagerActivate();
}
