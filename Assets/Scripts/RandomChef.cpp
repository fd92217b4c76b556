/*
 * Keeps a figure moving through its animations: Start finds the animator and launches
 * PlayAnimation, which draws a name, plays it, waits changeTime seconds and draws again without
 * end. Draw compares against lastIndex, which the loop updates with each result.
 */
#include "Assets/Scripts/RandomChef.h"

#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SkeletonAnimation.h"

void RandomChef::BindMethods(MethodBinder<RandomChef>& m) {
    m("SetSpeed", &RandomChef::SetSpeed);
}

void RandomChef::Bind(FieldBinder& b) {
    b("changeTime", changeTime);
    b("animations", animations);
}

void RandomChef::Start() {
    animator = gameObject().GetComponent<SkeletonAnimation>();
    StartCoroutine(PlayAnimation());
}

void RandomChef::SetSpeed(int value) {
    if (animator) animator->SetTimeScale(static_cast<float>(value));
}

int RandomChef::Draw() const {
    int count = static_cast<int>(animations.size());
    // With a single name the redraw below could never find a different one and would not end. With
    // four names and lastIndex 2, the result is 0, 1 or 3.
    if (count < 2) return 0;
    int index = Random::Range(0, count);
    while (index == lastIndex) index = Random::Range(0, count);
    return index;
}

Coroutine RandomChef::PlayAnimation() {
    // An empty list has nothing to play; the figure keeps its own pose.
    if (animations.empty() || !animator) co_return;
    WaitForSeconds interval(changeTime);
    for (;;) {
        lastIndex = Draw();
        animator->SetAnimation(0, animations[static_cast<std::size_t>(lastIndex)], true);
        co_await interval;
    }
}
