/*
 * Runs a chef's work as a coroutine in which each stage picks a clip and then walks or waits.
 * Initialize must come before StartWorking, because the cycle dereferences the floor it stores and
 * walks between the points it copies. ApplyAnimationSpeed must precede its walk or wait, since it
 * also sets the walkingSpeed or cookingTime which that stage uses.
 */
#include "Assets/Scripts/TransporterController.h"

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "platform/FieldBinder.h"
#include "platform/SkeletonAnimation.h"

namespace {

// The chef's clips: resting, cooking, walking empty-handed, carrying a batch.
const std::string idleClip = "Idle_01";
const std::string cookClip = "Idle_02";
const std::string walkClip = "Run_01";
const std::string carryClip = "Run_02";

}  // namespace

void TransporterController::Bind(FieldBinder& b) { b("movement", movement); }

void TransporterController::Awake() {
    animator = gameObject().GetComponentInChildren<SkeletonAnimation>(true);
    figure = animator ? &animator->gameObject() : nullptr;
}

void TransporterController::Initialize(KitchenController* floor) {
    kitchenController = floor;
    walker.here = gameObject().localPosition();
    // The spot where the chef stands now becomes its resting place, so it must be placed before
    // this call.
    restingPosition = walker.here;
    exploitedPoint = floor->exploitedPoint->localPosition();
    gatheringPoint = floor->gatheringPoint->localPosition();
}

void TransporterController::StartWorking() {
    if (isIdle) StartCoroutine(Working());
}

// ---- the work cycle ----

Coroutine TransporterController::Working() {
    KitchenController& floor = *kitchenController;
    // Held by reference, so a boost that changes during one stage takes effect when the next stage
    // begins.
    const BoostController& boost = *floor.boostController;
    do {
        isIdle = false;
        // Each round starts from the object's real position, not from where the walker last
        // believed it was.
        walker.here = gameObject().localPosition();
        ApplyAnimationSpeed(walkClip, boost.walkingSpeedBoost);
        walker.HeadFor(exploitedPoint);
        co_await walker.Walk(gameObject(), walkingSpeed);
        ApplyAnimationSpeed(cookClip, boost.cookingSpeedBoost);
        co_await WaitForSeconds(cookingTime);

        // The figure turns twice in a round, here and after the carry, so it ends facing the way
        // it began.
        Walker::TurnAround(figure);
        ApplyAnimationSpeed(carryClip, boost.walkingSpeedBoost);
        walker.HeadFor(gatheringPoint);
        co_await walker.Walk(gameObject(), walkingSpeed);
        Walker::TurnAround(figure);
        // The batch is what the floor's level gives now, even if it changed while cooking.
        floor.SetCash(floor.kitchenProperties.transporterCapacity);
        ApplyAnimationSpeed(walkClip, boost.walkingSpeedBoost);
        walker.HeadFor(restingPosition);
        co_await walker.Walk(gameObject(), walkingSpeed);
    } while (floor.managerController && floor.managerController->hasManager);
    // The idle clip matches neither timing branch below, so only the animation changes.
    ApplyAnimationSpeed(idleClip, 1);
    isIdle = true;
}

void TransporterController::ApplyAnimationSpeed(const std::string& clip, float speed) {
    const KitchenProperties& properties = kitchenController->kitchenProperties;
    if (clip == walkClip || clip == carryClip) {
        walkingSpeed = properties.walkingSpeed * speed * movement;
    } else if (clip == cookClip) {
        // A batch of 30 at a working speed of 5 with a boost of 2 takes 30 / (5 * 2) = 3 seconds.
        cookingTime = static_cast<float>(properties.transporterCapacity / (properties.workingSpeed * speed));
    }
    // The timing is set before this check, so a chef without an animator still works at the right
    // pace.
    if (!animator) return;
    animator->timeScale = speed;
    animator->SetAnimation(0, clip, true);
}
