/*
 * Runs one floor from its saved record: Initialize measures the walk, turns level and distance
 * into statistics, fills the labels and hires the chefs. Upgrade repeats only the parts that
 * depend on the level. StartWorking is the one way chefs are set going here, whether a control, a
 * newly assigned manager or a fresh hire asks for it. Stock changes go through SetCash, while
 * changes of the player's cash arrive through OnCashChange and only affect the level-up badges.
 * kitchenData must be set before any of this runs.
 */
#include "Assets/Scripts/KitchenController.h"

#include <string>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenPopup.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "Assets/Scripts/TransporterController.h"
#include "platform/Numbers.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Scene.h"

namespace {

// Chefs stand in a row to the right of the gathering point.
constexpr float chefSpacing = 0.2f;

}  // namespace

void KitchenController::BindMethods(MethodBinder<KitchenController>& m) {
    m("StartWorking", &KitchenController::StartWorking);
    m("ShowKitchenProperties", &KitchenController::ShowKitchenProperties);
    m("ShowManagerProfile", &KitchenController::ShowManagerProfile);
}

void KitchenController::Bind(FieldBinder& b) {
    b("cashText", cashText);
    b("levelText", levelText);
    b("floorText", floorText);
    b("levelUp", levelUp);
    b("transporterTemplate", transporterTemplate);
    b("kitchenGroup", kitchenGroup);
    b("exploitedPoint", exploitedPoint);
    b("gatheringPoint", gatheringPoint);
    b("boostController", boostController);
    b("managerController", managerController);
    b("tutorial_2", tutorial_2);
    b("tutorial_5", tutorial_5);
}

// ---- set-up ----

void KitchenController::Initialize() {
    // Floors are told apart by number in the scene: "Floor1" is the first floor.
    gameObject().name = "Floor" + std::to_string(kitchenData->floor + 1);
    if (managerController) managerController->managerAssign = [this] { StartWorking(); };
    GameManager::Instance()->onCashChange += [this](double cash) { OnCashChange(cash); };
    transporterController.clear();
    // Measured before ComputeProperties, which feeds this distance into the formulas.
    distance = Vec3::Distance(gatheringPoint->position(), exploitedPoint->position());
    ComputeProperties();
    GameUtilities::String::ToText(floorText, std::to_string(kitchenData->floor + 1));
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(kitchenData->cash));
    ShowLevel();
    if (boostController) boostController->Refresh();
    SetTransporter(kitchenProperties.transporter);
    GameUtilities::Show(tutorial_2, !GameManager::IsDoneTutorial(2));
    GameUtilities::Show(tutorial_5, !GameManager::IsDoneTutorial(5) && GameManager::IsDoneTutorial(4));
}

// Works from the level in the record, so that must be raised before the call. SetTransporter is
// skipped when no chef is added, since it would also send idle chefs to work on a managed floor.
void KitchenController::Upgrade() {
    ComputeProperties();
    if (static_cast<int>(transporterController.size()) < kitchenProperties.transporter)
        SetTransporter(kitchenProperties.transporter);
    ShowLevel();
}

void KitchenController::ComputeProperties() {
    kitchenProperties =
        GameProcess::Instance()->GetKitchenProperties(distance, kitchenData->floor, kitchenData->level, 1.0f);
}

void KitchenController::ShowLevel() {
    GameUtilities::String::ToText(levelText, "Level \n" + std::to_string(kitchenData->level));
}

// Tops the crew up to `count` and never removes anyone. With 2 chefs and a count of 4 it creates
// indexes 2 and 3, placed 0.4 and 0.6 units right of the gathering point.
void KitchenController::SetTransporter(int count) {
    Scene* scene = gameObject().scene();
    for (int index = static_cast<int>(transporterController.size()); index < count; ++index) {
        GameObject* chef = scene->Instantiate(*transporterTemplate, kitchenGroup);
        chef->localScale = {1, 1, 1};
        GameUtilities::PlaceInCrew(*chef, index);
        chef->SetPosition(gatheringPoint->position() + Vec3{chefSpacing * static_cast<float>(index), 0, 0});
        auto* transporter = chef->GetComponent<TransporterController>();
        transporterController.push_back(transporter);
        transporter->Initialize(this);
    }
    // The manager's own start call comes only at assignment, so chefs hired later have to be
    // started here.
    if (managerController && managerController->hasManager) StartWorking();
}

// ---- controls ----

void KitchenController::StartWorking() {
    // Chefs in the middle of a cycle are passed over, so repeated presses don't restart them.
    for (TransporterController* chef : transporterController)
        if (chef->isIdle) chef->StartWorking();
    if (!GameManager::IsDoneTutorial(2)) {
        GameManager::TutorialDone(2);
        GameUtilities::Show(tutorial_2, false);
    }
}

void KitchenController::ShowKitchenProperties() { KitchenPopup::Instance()->Show(this); }

void KitchenController::ShowManagerProfile() {
    // Step 5 can only be completed once step 4 is done; opening the panel earlier leaves it
    // pending.
    if (!GameManager::IsDoneTutorial(5) && GameManager::IsDoneTutorial(4)) {
        GameManager::TutorialDone(5);
        // The step is done for the whole restaurant: no floor keeps pointing at its manager.
        for (KitchenController* floor : GameManager::Instance()->kitchenController)
            GameUtilities::Show(floor->tutorial_5, false);
        // Hides this floor's marker even if the floor is not in the game manager's list.
        GameUtilities::Show(tutorial_5, false);
    }
    ManagerPopup::Instance()->Show(this);
}

// ---- stock and badges ----

void KitchenController::SetCash(double cash) {
    // `cash` is a change, not a new total: a stock of 100 and a call with -30 leaves 70.
    kitchenData->cash = Numbers::Capped(kitchenData->cash + cash);
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(kitchenData->cash));
    if (!GameManager::IsDoneTutorial(3))
        if (ElevatorController* elevator = GameManager::Instance()->elevator) elevator->Tutorial_3();
}

void KitchenController::Tutorial_5() { GameUtilities::Show(tutorial_5, true); }

void KitchenController::OnCashChange(double cash) {
    int reduce = boostController ? boostController->upgradeCostReduced : 0;
    const GameProcess* process = GameProcess::Instance();
    NextLevelPrice& next = nextLevelPrice;
    // The price depends on these four values and not on the cash, so a plain cash change reuses
    // it. A new level, reduction, floor or GameProcess instance forces a recalculation.
    if (next.process != process || next.level != kitchenData->level || next.reduce != reduce ||
        next.floor != kitchenData->floor) {
        next = {process, kitchenData->level, reduce, kitchenData->floor,
                process->GetUpgradePrice(kitchenData->level, 1, reduce, Location::Kitchen, kitchenData->floor)};
    }
    int n = process->MaxUpgradeLevel(cash, next.price, kitchenData->level, Location::Kitchen);
    GameUtilities::ShowLevelUp(levelUp, n);
}
