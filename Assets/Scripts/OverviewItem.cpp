/*
 * Fills one row of the managers overview from a station's manager and carries the row's two
 * controls back to that station. Initialize has to come first: it stores the profile, location and
 * floor that OpenManagerPanel and ManagerActivate later act on. The row is a snapshot and follows
 * no later change in the game, so ManagerActivate checks its stored profile against the station's
 * slot before it passes the activation on. A kitchen row also depends on ShowFloor for its badge
 * and for the place of its title.
 */
#include "Assets/Scripts/OverviewItem.h"

#include <string>

#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/OverviewPopup.h"
#include "Assets/Scripts/RestaurantController.h"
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
    m("OpenManagerPanel", &OverviewItem::OpenManagerPanel);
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
    b("floorBadge", floorBadge);
    b("floorNumber", floorNumber);
}

// The floor comes from the manager at first, so a kitchen row without one starts at -1. The caller
// supplies the real floor through ShowFloor afterwards; without it OpenManagerPanel would have no
// floor to open.
void OverviewItem::Initialize(ManagerProfile* shown, Location where, double totalExtraction, int level) {
    profile = shown;
    location = where;
    floor = shown ? shown->kitchenFloor : -1;
    // Both parts are needed: a profile that is not assigned shows the empty layout, just as no
    // profile does.
    bool staffed = profile && profile->assign;
    GameUtilities::Show(assignLayout, staffed);
    GameUtilities::Show(unassignLayout, !staffed);
    GameUtilities::String::ToText(title, std::string(ManagerItem::LocationName(where)) + " Lv. " + std::to_string(level));
    ShowFloor(where == Location::Kitchen ? floor : -1);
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

// With the badge at x 10 and 40 wide, the title starts at 10 + 40 + 12 = 62. Floors count from 0
// here and from 1 on the badge, so floor 0 reads "1". Outside the kitchens the badge stays hidden
// and the stored floor is left alone.
void OverviewItem::ShowFloor(int kitchenFloor) {
    if (location == Location::Kitchen) floor = kitchenFloor;
    bool shown = location == Location::Kitchen && kitchenFloor >= 0;
    GameUtilities::Show(floorBadge, shown);
    if (shown) GameUtilities::String::ToText(floorNumber, std::to_string(kitchenFloor + 1));
    if (!title || !floorBadge) return;
    GameObject& text = title->gameObject();
    // The authored place is read once, before the first move below. Read again on a later call, it
    // could be the shifted place, and the title would not find its way back when the badge is
    // hidden.
    if (!titlePlaced) {
        titleX = text.rect.anchoredPosition.x;
        titlePlaced = true;
    }
    // The title starts where the badge would, and just after it when it shows.
    float x = shown ? floorBadge->rect.anchoredPosition.x + floorBadge->RectSize().x + 12 : titleX;
    text.rect.anchoredPosition.x = x;
}

void OverviewItem::OpenManagerPanel() {
    GameManager* game = GameManager::Instance();
    switch (location) {
        case Location::Elevator:
            if (game->elevator) game->elevator->ShowManagerProfile();
            break;
        case Location::Restaurant:
            if (game->restaurant) game->restaurant->ShowManagerProfile();
            break;
        case Location::Kitchen:
            // A floor of -1 or one past the list leaves the overview open, since no panel would
            // take its place.
            if (floor < 0 || floor >= static_cast<int>(game->kitchenController.size())) return;
            game->kitchenController[floor]->ShowManagerProfile();
            break;
    }
    // Last: closing the overview takes this row with it.
    if (OverviewPopup* overview = OverviewPopup::Instance()) overview->Close();
}

void OverviewItem::ManagerActivate() {
    // An empty row gets here as well, because "activate all" calls every row without asking
    // whether it has a manager.
    if (!profile) return;
    // The row trusts its profile only while the station's slot still holds it.
    ManagerController* slot = GameManager::Instance()->SlotOf(location, floor);
    // The order matters: the stored pointer is only compared with the slot's until they match, and
    // the profile is read after that. A slot that has since been emptied or given to another
    // manager therefore ends the call before the old profile is touched.
    if (!slot || slot->managerProfile != profile || !profile->assign || profile->state != ManagerState::Ready) return;
    // The row takes the look Initialize gives a manager who is not ready, and its control goes
    // off, before the slot is told to activate.
    if (skillImage) skillImage->sprite = GameProcess::Instance()->GetManagerSkillSprite(profile->skill, false);
    if (Button* activate = ManagerItem::ControlOf(assignLayout, "OverviewItem.ManagerActivate")) activate->interactable = false;
    slot->ManagerActivate();
}
