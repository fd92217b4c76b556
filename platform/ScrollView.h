#pragma once
// A viewport (the object's own rectangle) over taller content that the player drags or
// scrolls with the wheel. Content is clipped to the viewport when drawn.
#include "platform/Component.h"
#include "platform/PointerHandler.h"

class GameObject;

class ScrollView : public Component, public PointerHandler {
public:
    ScrollView() { wantsUpdate = true; }

    GameObject* content = nullptr;    // a child anchored at the viewport's top
    float wheelStep = 160;            // canvas units per wheel notch
    float deceleration = 0.135f;      // share of the fling speed left after one second

    // How far the content is scrolled down from its top, canvas units, and the most it can be.
    float offset() const;
    float maxOffset() const;
    void ScrollTo(float offset);
    // Stops any glide and shows the content's top: a list opened anew starts there.
    void ScrollToTop();

    bool WantsDrag() const override { return true; }
    void OnPointerDown(Vec2 point) override;
    void OnDrag(Vec2 delta) override;
    void OnEndDrag() override;
    void OnScroll(float amount) override;
    void Update() override;
    void Bind(FieldBinder& binder) override;

private:
    float velocity = 0;   // canvas units per second after a fling
    float lastDrag = 0;
    bool held = false;
};
