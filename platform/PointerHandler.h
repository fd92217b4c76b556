#pragma once
// Components that take presses, drags or the wheel implement this; the application hands
// each pointer event to the nearest handler at or above the topmost object under it.
#include "platform/Vec3.h"

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vec2 /*canvasPoint*/) {}
    virtual void OnPointerUp(Vec2 /*canvasPoint*/, bool /*inside*/) {}
    // Whether this handler wants to take over a drag that started on something under it.
    virtual bool WantsDrag() const { return false; }
    virtual void OnDrag(Vec2 /*canvasDelta*/) {}
    virtual void OnEndDrag() {}
    virtual void OnScroll(float /*amount*/) {}
};
