/*
 * Builds the managers overview afresh for each showing and takes it down again on closing. Show
 * goes through the elevator, the restaurant and the kitchens, gives each row its manager, output
 * and level, and on the way counts the ready managers and adds up the kitchens' output. The row
 * list ties the methods together: AddRow fills it, ActiveAllManager walks it and Close destroys
 * what it holds. Its pointers are good only from a Show to the next Close.
 */
#include "Assets/Scripts/OverviewPopup.h"

#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/OverviewItem.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"

namespace {

// The slot's manager, and whether it can be activated now.
ManagerProfile* ManagerOf(const ManagerController* slot) {
    // The flag decides, not the pointer: a slot whose hasManager is off counts as empty even if it
    // still holds a profile.
    return slot && slot->hasManager ? slot->managerProfile : nullptr;
}
bool Ready(const ManagerController* slot) {
    const ManagerProfile* profile = ManagerOf(slot);
    return profile && profile->state == ManagerState::Ready;
}

}  // namespace

void OverviewPopup::BindMethods(MethodBinder<OverviewPopup>& m) {
    m("Show", &OverviewPopup::Show);
    m("Close", &OverviewPopup::Close);
    m("ActiveAllManager", &OverviewPopup::ActiveAllManager);
}

void OverviewPopup::Bind(FieldBinder& b) {
    b("enableSprite", enableSprite);
    b("disableSprite", disableSprite);
    b("activateButton", activateButton);
    b("totalExtractionText", totalExtractionText);
    b("overviewContent", overviewContent);
    b("overviewPopup", overviewPopup);
    b("overviewItemTemplate", overviewItemTemplate);
    b("elevator", elevator);
    b("restaurant", restaurant);
}

void OverviewPopup::Start() { overviewItem.clear(); }

// Gives null when the template or the content is not bound, or when the copy carries no
// OverviewItem; Show then goes on without that row. The copy is switched on explicitly, so the
// template itself can stay hidden in the scene.
OverviewItem* OverviewPopup::AddRow(const std::string& name) {
    if (!overviewItemTemplate || !overviewContent) return nullptr;
    GameObject* row = gameObject().scene()->Instantiate(*overviewItemTemplate, overviewContent);
    row->name = name;
    row->SetActive(true);
    auto* item = row->GetComponent<OverviewItem>();
    if (item) overviewItem.push_back(item);
    return item;
}

void OverviewPopup::Show() {
    // A showing builds its own rows; one left open is closed first.
    if (!overviewItem.empty()) Close();
    GameManager* game = GameManager::Instance();
    // Stations bound in the scene win; otherwise the game manager's are taken and kept for later
    // showings.
    if (!elevator) elevator = game->elevator;
    if (!restaurant) restaurant = game->restaurant;
    int ready = 0;
    if (elevator && elevator->elevatorData) {
        if (OverviewItem* row = AddRow("Elevator"))
            row->Initialize(ManagerOf(elevator->managerController), Location::Elevator,
                            elevator->elevatorProperties.transportation, elevator->elevatorData->level);
        // Counted outside the row's own condition, so the look of the activate-all control does
        // not depend on whether a row could be made.
        ready += Ready(elevator->managerController) ? 1 : 0;
    }
    if (restaurant && restaurant->restaurantData) {
        if (OverviewItem* row = AddRow("Restaurant"))
            row->Initialize(ManagerOf(restaurant->managerController), Location::Restaurant,
                            restaurant->restaurantProperties.transportation, restaurant->restaurantData->level);
        ready += Ready(restaurant->managerController) ? 1 : 0;
    }
    // The list is copied at each showing, so a floor added while the overview is open gets its row
    // at the next Show.
    kitchen = game->kitchenController;
    double total = 0;
    for (KitchenController* floor : kitchen) {
        if (OverviewItem* row = AddRow("Kitchen" + std::to_string(floor->kitchenData->floor + 1)))
        {
            row->Initialize(ManagerOf(floor->managerController), Location::Kitchen,
                            floor->kitchenProperties.totalExtraction, floor->kitchenData->level);
            // Has to follow Initialize, which sets the location that ShowFloor tests. It is also
            // the only source of the floor for a kitchen without a manager.
            row->ShowFloor(floor->kitchenData->floor);
        }
        ready += Ready(floor->managerController) ? 1 : 0;
        // Only the kitchens add to the total; the other two stations' rates appear in their own
        // rows alone.
        total += floor->kitchenProperties.totalExtraction;
    }
    GameUtilities::String::ToText(totalExtractionText, GameUtilities::Currencies::Convert(total) + "/s");
    // One ready manager is enough for the enabled look. Only the picture changes here, not whether
    // the control can be pressed.
    if (activateButton) activateButton->sprite = ready >= 1 ? enableSprite : disableSprite;
    if (overviewContent && overviewContent->parent())
        if (auto* scroll = overviewContent->parent()->GetComponent<ScrollView>()) scroll->ScrollTo(0);
    SoundManager::Instance()->Play("Popup");
    GameUtilities::Show(overviewPopup, true);
}

void OverviewPopup::Close() {
    // Rows live for one showing.
    Scene* scene = gameObject().scene();
    // The list is cleared only after this loop, because it is what leads to the row objects; once
    // it is empty, ActiveAllManager can no longer reach a destroyed row.
    for (OverviewItem* row : overviewItem) scene->Destroy(&row->gameObject());
    overviewItem.clear();
    GameUtilities::Show(overviewPopup, false);
}

void OverviewPopup::ActiveAllManager() {
    if (activateButton) activateButton->sprite = disableSprite;
    // No filter is needed: a row that is empty or whose manager is not ready returns from its own
    // checks.
    for (OverviewItem* row : overviewItem) row->ManagerActivate();
}
