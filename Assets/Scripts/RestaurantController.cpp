/*
 * Runs the restaurant station: it works out the figures for the current level, keeps the crew of
 * waiters and credits the cash handed in. Initialize comes first, since it settles the game
 * manager that SetCash relies on and the properties that give the crew its size. Upgrade repeats
 * the computation and adds the waiters still lacking. SetCash applies the boost, passes the amount
 * to the game manager and shows it as a pop, while OnCashChange answers the game manager's cash
 * event by updating the level-up sign.
 */
#include "Assets/Scripts/RestaurantController.h"

#include <string>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/BoostManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/JumpCash.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "Assets/Scripts/ObjectPool.h"
#include "Assets/Scripts/RestaurantPopup.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Numbers.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Scene.h"

namespace {

// Waiters stand in a row to the left of the counter point.
constexpr float waiterSpacing = 0.3f;
// The restaurant's floor is a thin beam over the elevator: a full crew of eight drawn in
// depth stays on it, where the kitchens' deeper floors take the usual step.
constexpr float waiterDepthStep = 2.5f;

}  // namespace

void RestaurantController::BindMethods(MethodBinder<RestaurantController>& m) {
    m("StartTransport", &RestaurantController::StartTransport);
    m("ShowRestaurantProperties", &RestaurantController::ShowRestaurantProperties);
    m("ShowManagerProfile", &RestaurantController::ShowManagerProfile);
}

void RestaurantController::Bind(FieldBinder& b) {
    b("levelText", levelText);
    b("levelUp", levelUp);
    b("waiterTemplate", waiterTemplate);
    b("jumpCashTemplate", jumpCashTemplate);
    b("gatheringPoint", gatheringPoint);
    b("exploitedPoint", exploitedPoint);
    b("restaurantGroup", restaurantGroup);
    b("jumpCashPosition", jumpCashPosition);
    b("jumpCashSlots", jumpCashSlots);
    b("gameManager", gameManager);
    b("boostManager", boostManager);
    b("boostController", boostController);
    b("managerController", managerController);
    b("elevatorController", elevatorController);
    b("restaurantPopup", restaurantPopup);
    b("tutorial_4", tutorial_4);
}

// ---- set-up ----

void RestaurantController::Initialize() {
    if (!gameManager) gameManager = GameManager::Instance();
    waiterController.clear();
    // Handed to the manager slot as a callback, so that the slot can set the waiters going without
    // a press on the station.
    if (managerController) managerController->managerAssign = [this] { StartTransport(); };
    // This adds a handler on each call, so Initialize is meant to run once for a station.
    gameManager->onCashChange += [this](double cash) { OnCashChange(cash); };
    // Must come before SetWaiter below, which takes the size of the crew from these properties.
    ComputeProperties();
    ShowLevel();
    if (boostController) boostController->Refresh();
    SetWaiter(restaurantProperties.waiter);
}

void RestaurantController::Upgrade() {
    ComputeProperties();
    // The crew only grows. When the new level brings no extra waiter, SetWaiter is skipped, and
    // with it the start it gives to a managed crew.
    if (static_cast<int>(waiterController.size()) < restaurantProperties.waiter) SetWaiter(restaurantProperties.waiter);
    ShowLevel();
}

void RestaurantController::ComputeProperties() {
    // Reads the level from restaurantData, which must be set before Initialize or Upgrade is
    // called.
    restaurantProperties = GameProcess::Instance()->GetRestaurantProperties(WalkDistance(), restaurantData->level);
}

float RestaurantController::WalkDistance() const {
    // Without both markers the distance counts as 0, and the properties are computed from that.
    if (!gatheringPoint || !exploitedPoint) return 0;
    return Vec3::Distance(gatheringPoint->position(), exploitedPoint->position());
}

void RestaurantController::ShowLevel() {
    GameUtilities::String::ToText(levelText, "Level \n" + std::to_string(restaurantData->level));
}

// The count is the size of the whole crew, not the number to add: with 3 waiters present and a
// count of 5, only indexes 3 and 4 are made. A count at or below the present size adds none.
void RestaurantController::SetWaiter(int count) {
    Scene* scene = gameObject().scene();
    for (int index = static_cast<int>(waiterController.size()); index < count; ++index) {
        GameObject* waiter = scene->Instantiate(*waiterTemplate, restaurantGroup);
        waiter->localScale = {1, 1, 1};
        GameUtilities::PlaceInCrew(*waiter, index, waiterDepthStep);
        // Each waiter stands one spacing further left, so index 2 starts 0.6 to the left of the
        // gathering point.
        waiter->SetPosition(gatheringPoint->position() - Vec3{waiterSpacing * static_cast<float>(index), 0, 0});
        auto* controller = waiter->GetComponent<WaiterController>();
        waiterController.push_back(controller);
        controller->Initialize(elevatorController, this);
    }
    // With a manager the newcomers set off at once; waiters already under way are left alone by
    // the idle check in StartTransport.
    if (managerController && managerController->hasManager) StartTransport();
}

// ---- controls ----

void RestaurantController::StartTransport() {
    for (WaiterController* waiter : waiterController)
        if (waiter->isIdle) waiter->StartTransport();
    // The first start completes this tutorial step, whether it came from a press, the manager slot
    // or a new waiter.
    if (!GameManager::IsDoneTutorial(4)) {
        GameManager::TutorialDone(4);
        GameUtilities::Show(tutorial_4, false);
    }
}

void RestaurantController::ShowRestaurantProperties() {
    if (restaurantPopup) restaurantPopup->Show();
}

void RestaurantController::ShowManagerProfile() {
    ManagerPopup::Instance()->Show(this);
}

// ---- earning ----

int RestaurantController::IncomeMultiplier() const {
    // The bound manager comes first, then the shared instance; with neither, a factor of 1 leaves
    // the income as it is.
    const BoostManager* boosts = boostManager ? boostManager : BoostManager::instance;
    return boosts ? boosts->totalEffective : 1;
}

void RestaurantController::SetCash(double cash) {
    // With a multiplier of 3, a hand-in of 200 is credited as 600. The cap is applied after the
    // multiplication, so it covers the boosted amount.
    double credit = Numbers::Capped(static_cast<double>(IncomeMultiplier()) * cash);
    gameManager->SetCash(credit);
    // A zero or negative amount still reaches the game manager, but brings up no pop and no
    // tutorial step.
    if (cash <= 0) return;

    if (jumpCashTemplate && jumpCashPosition) {
        Vec3 where = jumpCashPosition->position();
        if (GameObject* pop = ObjectPool::Spawn(jumpCashTemplate, where, {0, 0, 0})) {
            pop->SetParent(jumpCashPosition);
            pop->localScale = {1, 1, 1};
            if (!jumpCashSlots.empty()) {
                // Each pop rises from a slot of its own, away from the buttons; quick hand-ins
                // take the slots in turn, and a pop still rising where a new one starts makes
                // way, so no two amounts are ever drawn over each other.
                slotPops.resize(jumpCashSlots.size(), nullptr);
                // With three slots the pops take 0, 1, 2 and then 0 again.
                std::size_t slot = popCount++ % jumpCashSlots.size();
                // The pool may hand back an object still listed under an earlier slot. That entry
                // is cleared first; otherwise the next line could despawn the very pop just
                // spawned, or a later turn of the old slot could remove it while it is still
                // rising.
                for (GameObject*& shown : slotPops)
                    if (shown == pop) shown = nullptr;
                if (GameObject* previous = slotPops[slot]; previous && previous->activeSelf()) ObjectPool::Despawn(previous);
                slotPops[slot] = pop;
                where = jumpCashSlots[slot] ? jumpCashSlots[slot]->position() : where;
                pop->SetPosition(where);
            } else {
                // Moving under the marker keeps the local offset, not the place: put it back,
                // a little beside the last few pops so that quick hand-ins read one by one.
                static constexpr Vec3 spread[3] = {{0, 0, 0}, {-1.7f, 0.45f, 0}, {1.7f, 0.25f, 0}};
                // The offsets repeat every three pops, so the fourth starts on the marker again.
                pop->SetPosition(where + spread[popCount++ % 3]);
            }
            // Shows the credited amount, boost included, not the amount handed in.
            if (auto* jump = pop->GetComponent<JumpCash>()) jump->Init(credit);
        }
    }
    // Until step 5 is recorded as done, each paid hand-in calls on the first kitchen to present
    // it.
    if (!GameManager::IsDoneTutorial(5) && !gameManager->kitchenController.empty())
        gameManager->kitchenController.front()->Tutorial_5();
}

void RestaurantController::OnCashChange(double cash) {
    // The upgrade discount comes from the boost controller; without one, the affordable level is
    // worked out at full cost.
    int reduce = boostController ? boostController->upgradeCostReduced : 0;
    int n = GameProcess::Instance()->GetMaxUpgradeLevel(cash, reduce, restaurantData->level, Location::Restaurant, 0);
    GameUtilities::ShowLevelUp(levelUp, n);
}
