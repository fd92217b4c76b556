#include "Assets/Scripts/GameManager.h"

#include <algorithm>

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/BoostManager.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/FieldBinder.h"
#include "platform/Numbers.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/VerticalStack.h"

void GameManager::Bind(FieldBinder& b) {
    b("idleCashText", idleCashText);
    b("mainScreenCash", mainScreenCash);
    b("shopScreenCash", shopScreenCash);
    b("mainScreenDiamond", mainScreenDiamond);
    b("shopScreenDiamond", shopScreenDiamond);
    b("kitchenTemplate", kitchenTemplate);
    b("kitchenContent", kitchenContent);
    b("barrier", barrier);
    b("boostManager", boostManager);
    std::string asset = "config.json";
    b("configuration", asset);
    if (b.mode() == FieldBinder::Mode::Read) configuration = TuningAsset::Load(asset);
    b("elevator", elevator);
    b("restaurant", restaurant);
}

void GameManager::Awake() { Time::targetFrameRate = 60; }

void GameManager::Start() {
    database = &DataManager::Instance()->database;
    if (!configuration) configuration = DataManager::Instance()->configuration;
    // The stations' statistics come from the calculator: it works from the same tuning.
    if (GameProcess* process = GameProcess::Instance(); !process->configuration) process->configuration = configuration;
    ShowDiamond();
    ShowCash();
    GameUtilities::String::ToText(idleCashText, GameUtilities::Currencies::Convert(current().idleCash) + "/s");
    InitKitchen();
    InitElevator();
    InitRestaurant();
    InitManager();
    if (!barrier) barrier = gameObject().scene()->FindObjectOfType<BarrierController>();
    if (barrier) barrier->Initialize();
    if (!boostManager) boostManager = BoostManager::instance;
    if (boostManager) boostManager->Initialize();
    onCashChange.Invoke(database->cash);
}

void GameManager::ShowCash() {
    std::string text = GameUtilities::Currencies::Convert(database->cash);
    GameUtilities::String::ToText(mainScreenCash, text);
    GameUtilities::String::ToText(shopScreenCash, text);
}

void GameManager::ShowDiamond() {
    std::string text = std::to_string(database->diamond);
    GameUtilities::String::ToText(mainScreenDiamond, text);
    GameUtilities::String::ToText(shopScreenDiamond, text);
}

void GameManager::SetCash(double cash) {
    database->cash = Numbers::Capped(database->cash + cash);
    ShowCash();
    onCashChange.Invoke(database->cash);
}

void GameManager::SetDiamond(int diamond) {
    database->diamond = Numbers::AddSaturating(database->diamond, diamond);
    ShowDiamond();
}

bool GameManager::IsDoneTutorial(int index) {
    auto& done = DataManager::Instance()->database.tutorialCompleted;
    return std::find(done.begin(), done.end(), index) != done.end();
}

void GameManager::TutorialDone(int index) { DataManager::Instance()->database.tutorialCompleted.push_back(index); }

// ---- building the production line ----

void GameManager::InitKitchen() {
    kitchenController.clear();
    auto& floors = current().kitchen;
    // Floors hold their saved record by address: room for every floor the restaurant can
    // ever have keeps those addresses valid when a floor is unlocked.
    if (configuration) floors.reserve(std::max<std::size_t>(floors.size(), configuration->kitchen.maxFloor));
    if (!kitchenTemplate || !kitchenContent) return;
    // All floors in one go, in time linear in their number: the column takes them in one pass
    // and is arranged once before the floors set themselves up, and once after.
    auto* stack = kitchenContent->GetComponent<VerticalStack>();
    if (stack) stack->Hold();
    std::vector<GameObject*> newestFirst;
    for (KitchenData& record : floors) {
        KitchenController* floor = CreateFloor(record);
        newestFirst.push_back(&floor->gameObject());
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    kitchenContent->PlaceChildren(newestFirst, 1);
    if (stack) stack->Release();
    if (stack) stack->Hold();
    for (KitchenController* floor : kitchenController) floor->Initialize();
    if (stack) stack->Release();
}

KitchenController* GameManager::CreateFloor(KitchenData& record) {
    GameObject* copy = gameObject().scene()->Instantiate(*kitchenTemplate, kitchenContent);
    auto* floor = copy->GetComponent<KitchenController>();
    floor->kitchenData = &record;
    kitchenController.push_back(floor);
    return floor;
}

KitchenController* GameManager::AddFloor(KitchenData& record) {
    // Every new floor goes in as the column's second child, right above the barrier's place.
    KitchenController* floor = CreateFloor(record);
    floor->gameObject().SetSiblingIndex(1);
    floor->Initialize();
    return floor;
}

void GameManager::UnlockKitchen() {
    if (!kitchenTemplate || !kitchenContent) return;
    auto& floors = current().kitchen;
    int count = static_cast<int>(kitchenController.size());
    floors.push_back(KitchenData{1, count, 0});
    // Should the list have had to move (a save with more floors than the tuning allows),
    // every floor is pointed at its record again.
    for (int i = 0; i < count; ++i) kitchenController[i]->kitchenData = &floors[i];
    AddFloor(floors.back());
    if (barrier) barrier->Refresh();
    if (kitchenController.size() == 1 && elevator && elevator->managerController &&
        elevator->managerController->hasManager)
        elevator->StartTransport();
}

void GameManager::InitElevator() {
    if (!elevator) return;
    elevator->elevatorData = &current().elevator;
    elevator->kitchenController = &kitchenController;
    elevator->Initialize();
}

void GameManager::InitRestaurant() {
    if (!restaurant) return;
    restaurant->restaurantData = &current().restaurant;
    restaurant->Initialize();
}

void GameManager::InitManager() {
    for (ManagerProfile& profile : current().profile) {
        if (!profile.assign) continue;
        ManagerController* slot = SlotOf(profile.location, profile.kitchenFloor);
        // A save that names a floor the restaurant does not have keeps that manager in the
        // roster, waiting to be assigned again. A second manager saved for the same station
        // takes the slot; the first goes back to the roster (AssignProfile).
        if (!slot) {
            profile.assign = false;
            continue;
        }
        slot->AssignProfile(&profile);
    }
}

ManagerController* GameManager::SlotOf(Location location, int floor) const {
    switch (location) {
        case Location::Restaurant: return restaurant ? restaurant->managerController : nullptr;
        case Location::Elevator: return elevator ? elevator->managerController : nullptr;
        case Location::Kitchen:
            if (floor >= 0 && floor < static_cast<int>(kitchenController.size()))
                return kitchenController[floor]->managerController;
            return nullptr;
    }
    return nullptr;
}

ManagerController* GameManager::SlotHolding(const ManagerProfile* profile) const {
    if (!profile) return nullptr;
    auto holds = [profile](ManagerController* slot) { return slot && slot->managerProfile == profile; };
    if (elevator && holds(elevator->managerController)) return elevator->managerController;
    if (restaurant && holds(restaurant->managerController)) return restaurant->managerController;
    for (KitchenController* floor : kitchenController)
        if (holds(floor->managerController)) return floor->managerController;
    return nullptr;
}

// ---- idle income ----

// The bottleneck of the stations that managers keep working, as a percentage of it: without
// a manager on the elevator or on the counter nothing moves while the player is away.
void GameManager::IdleCashCompute() {
    double idle = 0;
    bool carried = elevator && elevator->managerController && elevator->managerController->hasManager &&
                   restaurant && restaurant->managerController && restaurant->managerController->hasManager;
    if (carried) {
        double kitchen = 0;
        for (KitchenController* floor : kitchenController)
            if (floor->managerController && floor->managerController->hasManager)
                kitchen = Numbers::Capped(kitchen + floor->kitchenProperties.totalExtraction);
        double flow = std::min({kitchen, elevator->elevatorProperties.transportation,
                                restaurant->restaurantProperties.transportation});
        int rate = configuration ? configuration->general.idleCashRate : 0;
        idle = Numbers::Capped(Numbers::Round(flow / 100 * static_cast<double>(rate)));
    }
    current().idleCash = idle;
    onIdleCashChange.Invoke(idle);
    GameUtilities::String::ToText(idleCashText, GameUtilities::Currencies::Convert(idle) + "/s");
}
