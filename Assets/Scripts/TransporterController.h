#pragma once
// One chef: walks from its resting spot to the stove, cooks one batch, carries it to the
// gathering point, adds it to the floor's stock and walks back to rest. With a manager on
// the floor it starts the next cycle by itself.
#include <string>

#include "Assets/Scripts/Walker.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Vec3.h"

class KitchenController;
class SkeletonAnimation;

class TransporterController : public Component {
public:
    SkeletonAnimation* animator = nullptr;     // the chef's figure, among its children
    Vec3 gatheringPoint{};                     // local positions, in the chef's parent space
    Vec3 exploitedPoint{};
    Vec3 restingPosition{};
    KitchenController* kitchenController = nullptr;
    float cookingTime = 0;                     // seconds of the current cooking step
    float walkingSpeed = 0;                    // world units per second of the current walk
    float movement = 1;                        // this chef's own pace, authored with the template
    bool isIdle = true;

    // Set-up by the floor right after placing the chef.
    void Initialize(KitchenController* kitchenController);
    // One work cycle, unless the chef is already on one.
    void StartWorking();

    void Awake() override;
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Working();
    void ApplyAnimationSpeed(const std::string& clip, float speed);

    GameObject* figure = nullptr;              // what turning around rotates
    Walker walker;                             // where the chef stands and its current walk
};
