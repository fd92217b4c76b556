#pragma once
// Keeps a panel whole on a short canvas (a tablet's 3:4): drawn smaller, at its own shape,
// when it and its offset would not fit its parent with `margin` to spare at each edge; at its
// authored size wherever it fits. Set each frame, so a window of a new shape is followed.
#include "platform/Component.h"

class FitInside : public Component {
public:
    float margin = 30;   // canvas units kept free at each edge

    FitInside() { wantsUpdate = true; }
    void Awake() override { Fit(); }
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    void Bind(FieldBinder& binder) override;

    // Scales the panel to fit now (done by itself while it is shown, and when it opens).
    void Fit();
    // The scale that fits the panel now (1 where it fits as authored).
    float FittingScale() const;
};
