/*
 * Runs a waiter's round as one coroutine, with `isIdle` as the gate that keeps a second round from
 * starting over a running one. Initialize must come before StartTransport, because the round
 * dereferences both controllers and walks between the points copied there. Cash leaves the
 * elevator's stock when loading ends, exists only in `totalCashTransfer` on the way, and reaches
 * the restaurant after the hand-in wait. ApplyAnimationSpeed sets the pace as well as the clip, so
 * it precedes each walk.
 */
#include "Assets/Scripts/WaiterController.h"

#include <algorithm>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "platform/FieldBinder.h"
#include "platform/SkeletonAnimation.h"

namespace {

// The waiter's clips: resting, loading and handing in, walking, carrying.
const std::string idleClip = "Idle_01";
const std::string handleClip = "Idle_02";
const std::string walkClip = "Run_01";
const std::string carryClip = "Run_02";

}  // namespace

void WaiterController::Bind(FieldBinder& b) {
    b("cashText", cashText);
    b("movement", movement);
}

void WaiterController::Awake() {
    animator = gameObject().GetComponentInChildren<SkeletonAnimation>(true);
    figure = animator ? &animator->gameObject() : nullptr;
}

void WaiterController::Initialize(ElevatorController* elevator, RestaurantController* restaurant) {
    elevatorController = elevator;
    restaurantController = restaurant;
    walker.here = gameObject().localPosition();
    // The waiter must already stand in its place here, since this spot becomes the end of every
    // round.
    restingPosition = walker.here;
    gatheringPoint = restaurant->gatheringPoint->localPosition();
    exploitedPoint = restaurant->exploitedPoint->localPosition();
}

void WaiterController::StartTransport() {
    if (isIdle) StartCoroutine(Transport());
}

// ---- the work cycle ----

Coroutine WaiterController::Transport() {
    RestaurantController& restaurant = *restaurantController;
    ElevatorController& elevator = *elevatorController;
    const BoostController& boost = *restaurant.boostController;
    // What one waiter carries and how fast it loads, read whenever they are used.
    auto load = [&] { return restaurant.restaurantProperties.loadPerWaiter * boost.loadExpansionBoost; };
    auto rate = [&] { return restaurant.restaurantProperties.loadingSpeed * boost.loadingSpeedBoost; };
    // The body runs before the manager is looked at, so one call without a manager still gives a
    // full round, and a manager hired during a round keeps the waiter going.
    do {
        isIdle = false;
        walker.here = gameObject().localPosition();
        ApplyAnimationSpeed(walkClip, boost.walkingSpeedBoost);
        // Cleared each round because the branches below read it to tell a loaded waiter from an
        // empty-handed one.
        totalCashTransfer = 0;
        walker.HeadFor(exploitedPoint);
        co_await walker.Walk(gameObject(), walkingSpeed);

        cashBeforeTransfer = elevator.elevatorData->cash;
        if (cashBeforeTransfer > 0) {
            elevator.Process(1);
            ApplyAnimationSpeed(handleClip, 1);
            // The wait is fixed on arrival: a stock of 30 with a load of 100 and a rate of 20
            // takes 1.5 seconds.
            loadingTime = static_cast<float>(std::min(cashBeforeTransfer, load()) / rate());
            co_await WaitForSeconds(loadingTime);
            // Waiters loading together share what is left when each one is done.
            cashAfterTransfer = elevator.elevatorData->cash;
            // With a stock of 150 and loads of 100, the first of three waiters takes 100, the
            // second 50, and the third walks back empty.
            if (cashAfterTransfer > 0) {
                totalCashTransfer = std::min(cashAfterTransfer, load());
                // SetCash receives a change, not a new total, hence the minus sign.
                elevator.SetCash(-totalCashTransfer);
                if (cashText) {
                    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(totalCashTransfer));
                    cashText->gameObject().SetActive(true);
                }
            }
            // Balances the Process(1) above even when nothing was left to take.
            elevator.Process(-1);
        }

        Walker::TurnAround(figure);
        ApplyAnimationSpeed(totalCashTransfer > 0 ? carryClip : walkClip, boost.walkingSpeedBoost);
        walker.HeadFor(gatheringPoint);
        co_await walker.Walk(gameObject(), walkingSpeed);

        if (totalCashTransfer > 0) {
            ApplyAnimationSpeed(handleClip, 1);
            co_await WaitForSeconds(totalCashTransfer / rate());
            restaurant.SetCash(totalCashTransfer);
            if (cashText) {
                GameUtilities::String::ToText(cashText, "");
                cashText->gameObject().SetActive(false);
            }
        }

        Walker::TurnAround(figure);
        ApplyAnimationSpeed(walkClip, boost.walkingSpeedBoost);
        walker.HeadFor(restingPosition);
        co_await walker.Walk(gameObject(), walkingSpeed);
    } while (restaurant.managerController && restaurant.managerController->hasManager);
    PlayIdle();
    isIdle = true;
}

void WaiterController::ApplyAnimationSpeed(const std::string& clip, float speed) {
    // Only the walking clips change the pace: a base speed of 2, a boost of 1.5 and a movement of
    // 1.1 give 3.3. This comes before the animator check so that a waiter without a figure still
    // walks.
    if (clip == walkClip || clip == carryClip)
        walkingSpeed = restaurantController->restaurantProperties.walkingSpeed * speed * movement;
    if (!animator) return;
    animator->timeScale = speed;
    animator->SetAnimation(0, clip, true);
}

// Resting keeps the pace of the last walk in the figure; only the clip changes.
void WaiterController::PlayIdle() {
    if (animator) animator->SetAnimation(0, idleClip, true);
}
