/*
 * Runs the manager panel for whichever station was passed to Show, keeping three things in step:
 * the saved roster, the station's manager slot and the rows on screen. Show closes the previous
 * station, stores the new one and lets Open build the rows; Slot, Kind and Counter then derive
 * everything else from the stored station. Rows, slots and sale callbacks hold plain pointers into
 * the roster list, so an entry must leave its slot and rows before it is erased. Hidden rows are
 * kept and reused. Cash changes arrive through OnCashChange and reprice the hire control while a
 * station is shown.
 */
#include "Assets/Scripts/ManagerPopup.h"

#include <algorithm>
#include <climits>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerItem.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/SellManagerPopup.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"

void ManagerPopup::BindMethods(MethodBinder<ManagerPopup>& m) {
    m("HireManager", &ManagerPopup::HireManager);
    m("Close", &ManagerPopup::Close);
}

void ManagerPopup::Bind(FieldBinder& b) {
    b("enableSprite", enableSprite);
    b("disableSprite", disableSprite);
    b("managerPriceText", managerPriceText);
    b("hireManagerButton", hireManagerButton);
    b("targetPopup", targetPopup);
    b("managerItem", managerItem);
    b("hireSpecialButton", hireSpecialButton);
    b("assignContent", assignContent);
    b("unassignContent", unassignContent);
    b("sellManager", sellManager);
    b("tutorial_6", tutorial_6);
    b("freeHireHint", freeHireHint);
    b("stationLabel", stationLabel);
    b("floorPrefix", floorPrefix);
    b("elevatorName", elevatorName);
    b("restaurantName", restaurantName);
}

void ManagerPopup::Start() {
    profileItem.clear();
    GameManager::Instance()->onCashChange += [this](double cash) { OnCashChange(cash); };
    Database& database = DataManager::Instance()->database;
    targetRestaurant = database.targetRestaurant;
    // Points at the saved list itself, so a hire or sale here changes the game data without a
    // separate copy back.
    profile = &database.current().profile;
    GameUtilities::Show(tutorial_6, GameManager::IsDoneTutorial(5) && !GameManager::IsDoneTutorial(6));
    GameUtilities::Show(hireSpecialButton, GameManager::IsDoneTutorial(6));
}

// ---- the station shown ----

ManagerController* ManagerPopup::Slot() const {
    // Null when no station is shown; callers test for that before they hire, assign or unassign.
    if (kitchen) return kitchen->managerController;
    if (elevator) return elevator->managerController;
    if (restaurant) return restaurant->managerController;
    return nullptr;
}

Location ManagerPopup::Kind() const {
    if (elevator) return Location::Elevator;
    if (restaurant) return Location::Restaurant;
    // Also the answer when no station is set, so it means a kitchen only after Slot or HasStation
    // has confirmed one.
    return Location::Kitchen;
}

// Returns a pointer so that HireManagerApply can raise the count in the restaurant's own data.
// Each kind has its own count, so hiring for the elevator does not raise the kitchen price.
int* ManagerPopup::Counter() const {
    Restaurant& place = GameManager::Instance()->current();
    switch (Kind()) {
        case Location::Kitchen: return &place.kitchenRecruitment;
        case Location::Elevator: return &place.elevatorRecruitment;
        case Location::Restaurant: return &place.restaurantRecruitment;
    }
    return &place.kitchenRecruitment;
}

// ---- opening and closing ----

void ManagerPopup::Show(KitchenController* station) {
    if (!station) return;
    // Clears the other station pointers, keeping at most one set, and frees the old rows for Open
    // to reuse. The null test comes first, so a null station leaves an open panel as it is.
    Close();
    kitchen = station;
    Open();
    GameUtilities::Show(tutorial_6, GameManager::IsDoneTutorial(5) && !GameManager::IsDoneTutorial(6));
}

void ManagerPopup::Show(ElevatorController* station) {
    if (!station) return;
    Close();
    elevator = station;
    Open();
    // The hint belongs to the first kitchen hire only.
    GameUtilities::Show(tutorial_6, false);
}

void ManagerPopup::Show(RestaurantController* station) {
    if (!station) return;
    Close();
    restaurant = station;
    Open();
    GameUtilities::Show(tutorial_6, false);
}

void ManagerPopup::Open() {
    // Floors are stored from zero and shown from one: floor index 0 reads "Floor 1" with the
    // default prefix.
    std::string station = kitchen && kitchen->kitchenData ? floorPrefix + std::to_string(kitchen->kitchenData->floor + 1)
                          : elevator                      ? elevatorName
                                                          : restaurantName;
    GameUtilities::String::ToText(stationLabel, station);
    if (!profile) profile = &GameManager::Instance()->current().profile;
    ManagerController* slot = Slot();
    if (slot && slot->hasManager && slot->managerProfile) CreateProfileItem(assignContent, slot->managerProfile);
    Location kind = Kind();
    // Managers with assign set are left out, including those working in another kitchen, so this
    // list offers only the ones that are free.
    for (ManagerProfile& entry : *profile)
        if (entry.location == kind && !entry.assign) PlaceRow(unassignContent, &entry);
    ScrollBack();
    // Needs the station to be set already, since the price depends on its kind and hire count.
    ShowPrice(GameManager::Instance()->database->cash);
    SoundManager::Instance()->Play("Popup");
    GameUtilities::Show(targetPopup, true);
}

void ManagerPopup::Close() {
    kitchen = nullptr;
    elevator = nullptr;
    restaurant = nullptr;
    GameUtilities::Show(freeHireHint, false);
    // The panel first: rows hidden in a hidden list are not laid out again one by one.
    GameUtilities::Show(targetPopup, false);
    HideRows();
}

// ---- rows ----

void ManagerPopup::CreateProfileItem(GameObject* parent, ManagerProfile* shown) {
    PlaceRow(parent, shown);
    ScrollBack();
}

void ManagerPopup::ScrollBack() {
    // The scroll view sits on the list's parent. Going back to the start brings the newest row
    // into view.
    if (unassignContent && unassignContent->parent())
        if (auto* scroll = unassignContent->parent()->GetComponent<ScrollView>()) scroll->ScrollTo(0);
}

void ManagerPopup::PlaceRow(GameObject* parent, ManagerProfile* shown) {
    if (!parent || !shown) return;
    GameObject* row = nullptr;
    // A row counts as free when its own active flag is off, so hiding a row anywhere is what gives
    // it back. A new copy is made only when no row is free.
    for (GameObject* unused : profileItem)
        if (!unused->activeSelf()) {
            row = unused;
            break;
        }
    if (row) {
        row->SetParent(parent);
    } else {
        if (!managerItem) return;
        row = gameObject().scene()->Instantiate(*managerItem, parent);
        // Numbered before it is added, so the first row is "Row0".
        row->name = "Row" + std::to_string(profileItem.size());
        profileItem.push_back(row);
    }
    row->SetActive(true);
    // Newest on top: the waiting list reads the roster backwards.
    row->SetSiblingIndex(0);
    if (auto* item = row->GetComponent<ManagerItem>()) item->Initialize(shown);
}

void ManagerPopup::HideRows() {
    for (GameObject* row : profileItem) {
        row->SetActive(false);
        // Drops the pointer too, so a hidden row does not keep an entry that may later be sold.
        if (auto* item = row->GetComponent<ManagerItem>()) item->profile = nullptr;
    }
}

// Takes the manager's visible rows away. A null parent matches rows in either list, while Assign
// passes assignContent to clear only the station's own place.
void ManagerPopup::HideRowOf(const ManagerProfile* shown, const GameObject* parent) {
    for (GameObject* row : profileItem) {
        if (!row->activeSelf() || (parent && row->parent() != parent)) continue;
        auto* item = row->GetComponent<ManagerItem>();
        if (!item || item->profile != shown) continue;
        row->SetActive(false);
        item->profile = nullptr;
    }
}

// ---- hiring ----

void ManagerPopup::HireManager(bool value) {
    if (!value) {
        // May hire nothing when cash is short; the tutorial step below is handled either way.
        HireManagerApply(false);
        // The first press after the hint completes the step, paid for or not.
        if (!GameManager::IsDoneTutorial(6) && GameManager::IsDoneTutorial(5)) {
            GameManager::TutorialDone(6);
            GameUtilities::Show(hireSpecialButton, true);
            GameUtilities::Show(tutorial_6, false);
            // The video hire has just appeared: say what it is, this once. Not a saved step;
            // it goes with the panel or with the first press of the video hire.
            GameUtilities::Show(freeHireHint, true);
        }
        return;
    }
    GameUtilities::Show(freeHireHint, false);
    AdsControl* ads = AdsControl::Instance();
    if (ads && ads->GetRewardAvailable()) {
        ads->ShowRewardedAd(AdsControl::REWARD_TYPE::HIRE_MANAGER);
        // Granted as the video is asked for, not when it has been watched.
        HireManagerApply(true);
    } else {
        AdsControl::NoVideoNotice();
    }
}

void ManagerPopup::GetRWHireManager() { HireManagerApply(true); }

// Hires one manager for the shown station, for cash or, with noJunior, for free. Nothing has
// changed until the cash test has passed, so a refused hire leaves the count and roster alone.
void ManagerPopup::HireManagerApply(bool noJunior) {
    ManagerController* slot = Slot();
    if (!slot || !profile) return;
    GameManager* game = GameManager::Instance();
    Location kind = Kind();
    int* counter = Counter();
    // Stays 0 for a special hire and is stored as the manager's price, so selling that manager
    // later pays 0.
    double price = 0;
    if (!noJunior) {
        price = GameProcess::Instance()->GetManagerPrice(*counter, kind);
        // Cash equal to the price is enough.
        if (game->database->cash < price) return;
    }
    ManagerProfile hired = GameProcess::Instance()->GetManagerProfile(kind, price, noJunior);
    hired.price = price;
    // The price was read before this step, so the raised count affects the next hire. Stopping at
    // INT_MAX avoids signed overflow.
    if (*counter < INT_MAX) ++*counter;
    profile->push_back(hired);
    // Slots and rows must point at the entry in the list, not at the local copy. A std::list never
    // moves its elements, so pointers to earlier managers survive the push as well; a vector would
    // break them.
    ManagerProfile* entry = &profile->back();
    if (slot->hasManager) {
        CreateProfileItem(unassignContent, entry);
    } else {
        if (kitchen) entry->kitchenFloor = kitchen->kitchenData->floor;
        // An empty station takes the new manager at once. The slot gets the entry before the row
        // is made, because the row reads the entry's assign flag.
        slot->AssignProfile(entry);
        CreateProfileItem(assignContent, entry);
    }
    // SetCash takes the change, not the new balance: a hire passes a negative amount and a sale a
    // positive one.
    if (price != 0) game->SetCash(-price);
    // A special hire changes no cash, so no cash change reprices the panel: the next price
    // grew all the same and the control must say so.
    else ShowPrice(game->database->cash);
    SoundManager::Instance()->Play("Paper");
    game->IdleCashCompute();
}

// ---- assigning ----

void ManagerPopup::Assign(ManagerProfile* targetProfile) {
    ManagerController* slot = Slot();
    if (!slot || !targetProfile) return;
    // ManagerItem::Assign has already set the flag by now, so a manager of another kind has it
    // taken back here.
    if (targetProfile->location != Kind()) {
        targetProfile->assign = false;
        return;
    }
    // ManagerItem::Activate uses this floor to find the slot again, so it has to follow the
    // manager to each new kitchen.
    if (kitchen) targetProfile->kitchenFloor = kitchen->kitchenData->floor;
    // The station's manager steps down first, as its own unassign control would do it.
    if (slot->hasManager && slot->managerProfile && slot->managerProfile != targetProfile) {
        ManagerProfile* previous = slot->managerProfile;
        previous->assign = false;
        // The old row goes before Unassign adds one to the waiting list; otherwise the same
        // manager would show in both.
        HideRowOf(previous, assignContent);
        Unassign(previous);
    }
    CreateProfileItem(assignContent, targetProfile);
    slot->AssignProfile(targetProfile);
    GameManager::Instance()->IdleCashCompute();
}

// Serves both the row's own control and the swap in Assign. The slot is emptied only if it holds
// this manager, and the flag is cleared before the row is made so that it shows the waiting
// layout.
void ManagerPopup::Unassign(ManagerProfile* targetProfile) {
    ManagerController* slot = Slot();
    if (!slot || !targetProfile) return;
    if (slot->managerProfile == targetProfile) slot->ManagerUnassign();
    targetProfile->assign = false;
    CreateProfileItem(unassignContent, targetProfile);
    GameManager::Instance()->IdleCashCompute();
}

// ---- selling ----

void ManagerPopup::SellConfirm(ManagerProfile* targetProfile, GameObject* tag) {
    if (!targetProfile) return;
    if (!sellManager) sellManager = gameObject().scene()->FindObjectOfType<SellManagerPopup>(true);
    if (!sellManager) return;
    // Both callbacks run later and carry the raw pointer, so Sell has to check that the manager is
    // still in the roster. The first pays half the price, the second all of it.
    sellManager->Show(
        targetProfile, [this, targetProfile, tag] { Sell(targetProfile, tag, false); },
        [this, targetProfile, tag] { Sell(targetProfile, tag, true); });
}

void ManagerPopup::Sell(ManagerProfile* sold, GameObject* row, bool fullPrice) {
    if (!profile) return;
    // Compares addresses only and does not read through the pointer, so the test also works after
    // the entry has been erased.
    auto entry = std::find_if(profile->begin(), profile->end(), [sold](const ManagerProfile& p) { return &p == sold; });
    // Sold already: a second press or a late reward pays nothing.
    if (entry == profile->end()) return;
    // A manager hired for 150 brings 75, or 150 at full price. Worked out now, while the entry
    // still exists.
    double amount = Numbers::Round(fullPrice ? sold->price : sold->price * 0.5);
    GameManager* game = GameManager::Instance();
    // A manager still at work leaves its station before it leaves the roster, so no slot
    // is left holding a record that is gone.
    if (ManagerController* slot = game->SlotHolding(sold)) {
        sold->assign = false;
        slot->ManagerUnassign();
        game->IdleCashCompute();
    }
    game->SetCash(amount);
    HideRowOf(sold, nullptr);
    if (row)
        if (auto* item = row->GetComponent<ManagerItem>(); item && item->profile == sold) row->SetActive(false);
    // Comes after the slot and the rows have let go of the entry, since sold points at nothing
    // from here on. The other managers' pointers stay valid.
    profile->erase(entry);
    if (Notification::instance)
        Notification::instance->Warning("Manager sold for <color=#FBFF00FF>" + GameUtilities::Currencies::Convert(amount) +
                                        "</color> coin");
}

// ---- the player's cash ----

void ManagerPopup::OnCashChange(double cash) {
    // Nothing to follow while no station is shown; Show prices the panel when it opens.
    if (!HasStation()) return;
    ShowPrice(cash);
}

void ManagerPopup::ShowPrice(double cash) {
    double price = HasStation() ? GameProcess::Instance()->GetManagerPrice(*Counter(), Kind()) : 0;
    // Changes only the look. HireManagerApply makes the same comparison itself, so a press on the
    // grey control still hires nothing.
    if (hireManagerButton) hireManagerButton->sprite = cash < price ? disableSprite : enableSprite;
    GameUtilities::String::ToText(managerPriceText, GameUtilities::Currencies::Convert(price));
}
