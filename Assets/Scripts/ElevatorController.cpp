/*
 * Runs the elevator that gathers cash from the kitchen floors and adds it to the elevator's own
 * stock. StartTransport, reached by a control or by assigning a manager, starts the Transporting
 * coroutine unless a trip is already running. The coroutine moves the cabin floor by floor, times
 * each loading with BeginTransfer and TransferRunning, returns to cabinPoint and hands the load to
 * SetCash. Speeds and capacity come from elevatorProperties, which ComputeProperties must fill
 * before the first trip and again after a level change.
 */
#include "Assets/Scripts/ElevatorController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorPopup.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "platform/Numbers.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Time.h"

namespace {

// The fill bar's height for a full cabin, and the least height that still shows a load.
constexpr float fullBar = 116.0f;
// Applied by FillProduct to loads above zero only, so an empty cabin still shows no bar.
constexpr float leastBar = 30.0f;

}  // namespace

void ElevatorController::BindMethods(MethodBinder<ElevatorController>& m) {
    m("StartTransport", &ElevatorController::StartTransport);
    m("ShowElevatorProperties", &ElevatorController::ShowElevatorProperties);
    m("ShowManagerProfile", &ElevatorController::ShowManagerProfile);
}

void ElevatorController::Bind(FieldBinder& b) {
    b("cashText", cashText);
    b("cabinText", cabinText);
    b("levelText", levelText);
    b("processFill", processFill);
    b("cabinPoint", cabinPoint);
    b("targetCabin", targetCabin);
    b("productFX", productFX);
    b("progress", progress);
    b("levelUp", levelUp);
    b("productFill", productFill);
    b("elevatorPopup", elevatorPopup);
    b("boostController", boostController);
    b("managerController", managerController);
    b("tutorial_3", tutorial_3);
    b("tutorial_4", tutorial_4);
}

// ---- set-up ----

void ElevatorController::Initialize() {
    // Assigning a manager during a trip starts no second one: StartTransport refuses, and the
    // running coroutine sees hasManager when its trip ends.
    if (managerController) managerController->managerAssign = [this] { StartTransport(); };
    GameManager::Instance()->onCashChange += [this](double cash) { OnCashChange(cash); };
    ComputeProperties();
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(elevatorData->cash));
    ShowLevel();
    if (boostController) boostController->Refresh();
    FillProduct(0);
    GameUtilities::Show(tutorial_3, !GameManager::IsDoneTutorial(3) && GameManager::IsDoneTutorial(2));
    GameUtilities::Show(tutorial_4, !GameManager::IsDoneTutorial(4) && GameManager::IsDoneTutorial(3));
}

// An upgrade reaches a trip already under way: load and loading speed are read again at each
// floor, while movement speed changes at the start of the next leg.
void ElevatorController::Upgrade() {
    ComputeProperties();
    ShowLevel();
}

// Counts at least one floor, so an empty or missing kitchen list still gives one floorSpacing;
// four floors give four. A new floor affects elevatorProperties only once ComputeProperties runs
// again.
float ElevatorController::ShaftDistance() const {
    int floors = kitchenController ? static_cast<int>(kitchenController->size()) : 0;
    return static_cast<float>(std::max(floors, 1)) * floorSpacing;
}

void ElevatorController::ComputeProperties() {
    elevatorProperties = GameProcess::Instance()->GetElevatorProperties(ShaftDistance(), elevatorData->level);
}

void ElevatorController::ShowLevel() {
    GameUtilities::String::ToText(levelText, "Level \n" + std::to_string(elevatorData->level));
}

// ---- controls ----

void ElevatorController::StartTransport() {
    // The flag is raised before the coroutine starts and lowered at its end, which keeps two trips
    // from moving the same cabin and sharing the same totals.
    if (!kitchenController || kitchenController->empty() || transporting) return;
    transporting = true;
    StartCoroutine(Transporting());
    if (!GameManager::IsDoneTutorial(3) && GameManager::IsDoneTutorial(2)) {
        GameManager::TutorialDone(3);
        GameUtilities::Show(tutorial_3, false);
    }
}

void ElevatorController::ShowElevatorProperties() {
    if (elevatorPopup) elevatorPopup->Show();
}

void ElevatorController::ShowManagerProfile() {
    ManagerPopup::Instance()->Show(this);
}

// ---- stock ----

void ElevatorController::SetCash(double cash) {
    // The argument is a change, not a new balance: with 100 in stock, -40 leaves 60.
    elevatorData->cash = Numbers::Capped(elevatorData->cash + cash);
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(elevatorData->cash));
    if (cash > 0 && !GameManager::IsDoneTutorial(4)) GameUtilities::Show(tutorial_4, true);
}

void ElevatorController::Process(int value) {
    // Counts overlapping processes, so the effect stays on until the last one ends: +1, +1, -1
    // leaves 1 and it still shows. Surplus decrements stop at zero.
    processCount = std::max(0, processCount + value);
    GameUtilities::Show(productFX, processCount > 0);
}

void ElevatorController::Tutorial_3() { GameUtilities::Show(tutorial_3, true); }

void ElevatorController::OnCashChange(double cash) {
    int reduce = boostController ? boostController->upgradeCostReduced : 0;
    int n = GameProcess::Instance()->GetMaxUpgradeLevel(cash, reduce, elevatorData->level, Location::Elevator, 0);
    GameUtilities::ShowLevelUp(levelUp, n);
}

// ---- the cabin ----

void ElevatorController::FillProduct(float value) {
    // The value is the loaded share of capacity: 0.5 gives a height of 58, while 0.1 gives 11.6
    // and is raised to 30.
    if (!productFill) return;
    float height = fullBar * value;
    if (height > 0) height = std::clamp(height, leastBar, fullBar);
    productFill->SetRectSize({productFill->RectSize().x, height});
}

void ElevatorController::RefreshTransportData() {
    cashAfterTransfer = 0;
    cashBeforeTransfer = 0;
    totalCashTransport = 0;
    FillProduct(0);
    GameUtilities::String::ToText(cabinText, "0");
}

// Gives the object's position in the coordinates of the cabin's parent, so it can be compared with
// the cabin's localPosition. With the shaft at y 10 and scale 2, a world y of 50 becomes 20. A
// zero scale is left undivided.
Vec3 ElevatorController::InShaft(const GameObject& object) const {
    const GameObject* shaft = targetCabin->parent();
    if (object.parent() == shaft) return object.localPosition();
    Vec3 world = object.position();
    if (!shaft) return world;
    // The column is neither turned nor mirrored: undo its offset and scale.
    Vec3 origin = shaft->position();
    Vec3 scale = shaft->lossyScale();
    auto undo = [](float v, float s) { return s != 0 ? v / s : v; };
    return {undo(world.x - origin.x, scale.x), undo(world.y - origin.y, scale.y), undo(world.z - origin.z, scale.z)};
}

float ElevatorController::Reach() const {
    float reach = movementSpeed * Time::deltaTime;
    const GameObject* shaft = targetCabin->parent();
    float scale = shaft ? std::fabs(shaft->lossyScale().y) : 1.0f;
    return scale > 0 ? reach / scale : reach;
}

void ElevatorController::BeginTransfer(float duration) {
    transferDuration = duration;
    transferElapsed = 0;
    GameUtilities::Show(progress, true);
}

// Call once per frame after BeginTransfer, since each call also advances the timer. A duration of
// zero or less ends on the first call, without waiting a frame.
bool ElevatorController::TransferRunning() {
    if (transferElapsed < transferDuration) {
        if (processFill) processFill->SetFillAmount(transferElapsed / transferDuration);
        transferElapsed += Time::deltaTime;
        return true;
    }
    GameUtilities::Show(progress, false);
    return false;
}

// ---- a trip ----

Coroutine ElevatorController::Transporting() {
    const BoostController& boost = *boostController;
    do {
        RefreshTransportData();
        movementSpeed = elevatorProperties.movementSpeed * boost.movementSpeedBoost;
        // By index: a floor unlocked during the trip is still visited on it.
        for (std::size_t i = 0; i < kitchenController->size(); ++i) {
            KitchenController& floor = *(*kitchenController)[i];
            while (true) {
                Vec3 cabin = targetCabin->localPosition();
                float height = InShaft(floor.gameObject()).y;
                // Exact equality can end the loop because MoveTowards lands on the target itself
                // once it is within reach.
                if (cabin.y == height) break;
                targetCabin->SetLocalPosition(Vec3::MoveTowards(cabin, {cabin.x, height, cabin.z}, Reach()));
                co_await NextFrame{};
            }
            cashBeforeTransfer = floor.kitchenData->cash;
            if (cashBeforeTransfer == 0) continue;

            double capacity = elevatorProperties.load * boost.loadExpansionBoost;
            double carried = totalCashTransport;
            // Sets only the loading time: with 80 in stock, 50 carried and a capacity of 100, it
            // covers 50.
            double planned = cashBeforeTransfer + carried <= capacity ? cashBeforeTransfer : capacity - carried;
            BeginTransfer(static_cast<float>(planned / (elevatorProperties.loadingSpeed * boost.loadingSpeedBoost)));
            while (TransferRunning()) co_await NextFrame{};

            // Chefs may have added to the stock while the cabin loaded.
            cashAfterTransfer = floor.kitchenData->cash;
            // Worked out from the stock as it is after loading, so cash added meanwhile goes along
            // if it fits. Should capacity have fallen below the load, say 200 carried against 100,
            // this is -100 and the excess goes back to the floor.
            double taken = cashAfterTransfer + carried <= capacity ? cashAfterTransfer : capacity - carried;
            floor.SetCash(-taken);
            totalCashTransport = std::min(cashAfterTransfer + carried, capacity);
            FillProduct(static_cast<float>(totalCashTransport / capacity));
            GameUtilities::String::ToText(cabinText, GameUtilities::Currencies::Convert(totalCashTransport));
            // The exact test holds because std::min returned capacity itself. A full cabin skips
            // the remaining floors.
            if (totalCashTransport == capacity) break;
        }

        movementSpeed = elevatorProperties.movementSpeed * boost.movementSpeedBoost;
        while (true) {
            Vec3 cabin = targetCabin->localPosition();
            Vec3 home = InShaft(*cabinPoint);
            // The squared distance means the cabin counts as home within 0.00001 units.
            if ((home - cabin).SqrMagnitude() < 1e-10f) break;
            targetCabin->SetLocalPosition(Vec3::MoveTowards(cabin, home, Reach()));
            co_await NextFrame{};
        }

        if (totalCashTransport > 0) {
            BeginTransfer(static_cast<float>(
                totalCashTransport / (elevatorProperties.loadingSpeed * boost.loadingSpeedBoost)));
            while (TransferRunning()) co_await NextFrame{};
            // The load must be credited before RefreshTransportData sets it to zero.
            SetCash(totalCashTransport);
            RefreshTransportData();
        }
    } while (managerController && managerController->hasManager);
    transporting = false;
}
