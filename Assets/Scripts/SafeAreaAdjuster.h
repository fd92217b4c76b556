#pragma once
// Keeps an interface element inside the screen's safe area, clear of notches and rounded
// corners. The element's parent is the whole canvas.
#include "platform/Component.h"
#include "platform/GameObject.h"

class Application;

class SafeAreaAdjuster : public Component {
public:
    SafeAreaAdjuster() { wantsUpdate = true; }

    RectLayout* rectTransform = nullptr;   // the element's layout, taken at scene start
    CanvasRect lastSafeArea{};             // what was applied last

    // Fits the element's anchors to the safe area when it changed.
    void ApplySafeArea();

    void Start() override;
    void Update() override;

private:
    const Application* seenBy = nullptr;   // the application whose change count was seen
    unsigned seenChanges = 0;
};
