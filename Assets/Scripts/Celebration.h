#pragma once
// A short celebration over a part of the restaurant that just grew (a floor bought, a
// barrier opened): a warm flash that swells over it and a burst of coins and sparkles. It
// takes no presses, so the player plays on through it, and it is gone after `length` seconds.
#include <vector>

#include "platform/Component.h"

class GameObject;
class Image;

class Celebration : public Component {
public:
    static constexpr float length = 0.6f;    // seconds on screen
    static constexpr int pieces = 12;        // coins and sparkles in the burst

    // Starts one over `target`, an interface object; nothing when there is none.
    static Celebration* Play(GameObject* target);

    Celebration() { wantsUpdate = true; }
    void Update() override;

private:
    void Pose(float k);      // k: 0 at the start .. 1 at the end

    float elapsed = 0;
    Image* flash = nullptr;
    std::vector<GameObject*> burst;
};
