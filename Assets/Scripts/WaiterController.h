#pragma once
// One waiter: walks to the pick-up point beside the elevator, takes up to one load from
// the elevator's stock, carries it to the counter, hands it in and walks back to rest.
// With a manager at the counter it starts the next cycle by itself.
#include <string>

#include "Assets/Scripts/Walker.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Vec3.h"

class ElevatorController;
class RestaurantController;
class SkeletonAnimation;

class WaiterController : public Component {
public:
    SkeletonAnimation* animator = nullptr;     // the waiter's figure, among its children
    Vec3 gatheringPoint{};                     // local positions, in the waiter's parent space
    Vec3 exploitedPoint{};
    Vec3 restingPosition{};
    ElevatorController* elevatorController = nullptr;
    RestaurantController* restaurantController = nullptr;
    float loadingTime = 0;                     // seconds of the current loading step
    float walkingSpeed = 0;                    // world units per second of the current walk
    double totalCashTransfer = 0;              // what it carries on this cycle; only in memory
    double cashAfterTransfer = 0;              // the elevator's stock when loading ended
    double cashBeforeTransfer = 0;             // the elevator's stock on arrival
    bool isIdle = true;
    Label* cashText = nullptr;                 // the carried amount, shown over the waiter
    float movement = 1;                        // this waiter's own pace, authored with the template

    // Set-up by the restaurant right after placing the waiter.
    void Initialize(ElevatorController* elevatorController, RestaurantController* restaurantController);
    // One work cycle, unless the waiter is already on one.
    void StartTransport();

    void Awake() override;
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Transport();
    void ApplyAnimationSpeed(const std::string& clip, float speed);
    void PlayIdle();

    GameObject* figure = nullptr;              // what turning around rotates
    Walker walker;                             // where the waiter stands and its current walk
};
