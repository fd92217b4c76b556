#pragma once
// A decorative cook in the scenery: every few seconds it switches to another of its
// cooking animations, picked at random and never the one it is playing.
#include <string>
#include <vector>

#include "platform/Component.h"

class SkeletonAnimation;
template <class T> class MethodBinder;

class RandomChef : public Component {
public:
    int lastIndex = 0;                          // the animation playing now
    SkeletonAnimation* animator = nullptr;      // the figure's own, taken at start
    int changeTime = 4;                         // seconds between two changes
    std::vector<std::string> animations{"Making_01", "Making_02", "Making_03", "Making_04"};

    // The figure's speed as a whole number: 0 freezes it, 1 is normal.
    void SetSpeed(int value);

    void Start() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<RandomChef>& methods);
    void Bind(FieldBinder& binder) override;

private:
    Coroutine PlayAnimation();
    // The next animation: any other than the one playing. With a single name it stays.
    int Draw() const;
};
