#pragma once
// Scenery that breathes: a plant swells and shrinks gently around its starting size, for
// ever, with game time.
#include "platform/Component.h"
#include "platform/Vec3.h"

class TreeScaler : public Component {
public:
    TreeScaler() { wantsUpdate = true; }

    float scaleAmountPercentage = 0.05f;   // swing, as a fraction of the starting size
    float speed = 2;                       // radians of the swing per game second
    Vec3 initialScale{1, 1, 1};            // the local scale at start

    void Start() override;
    void Update() override;
    void Bind(FieldBinder& binder) override;
};
