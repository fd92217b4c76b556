/*
 * Slides tall content inside a viewport through the y of its anchored position, which ScrollTo
 * keeps within range. A drag moves it directly and records a speed; the release hands that speed
 * to Update, which glides on until it slows or meets an end.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

void ScrollView::Bind(FieldBinder& b) {
    b("content", content);
    b("wheelStep", wheelStep);
    b("deceleration", deceleration);
}

float ScrollView::offset() const { return content ? content->rect.anchoredPosition.y : 0; }

float ScrollView::maxOffset() const {
    if (!content) return 0;
    // Content of 300 in a viewport of 500 gives 0, not -200: std::clamp in ScrollTo needs an upper
    // bound no lower than 0.
    return std::max(0.0f, content->RectSize().y - gameObject().RectSize().y);
}

void ScrollView::ScrollTo(float value) {
    if (!content) return;
    content->rect.anchoredPosition.y = std::clamp(value, 0.0f, maxOffset());
}

void ScrollView::ScrollToTop() {
    velocity = 0;
    lastDrag = 0;
    held = false;
    ScrollTo(0);
}

void ScrollView::OnPointerDown(Vec2) {
    held = true;
    velocity = 0;
}

void ScrollView::OnDrag(Vec2 delta) {
    held = true;
    ScrollTo(offset() + delta.y);
    // With no frame time the division still works: a delta of 10 gives 600 units per second.
    float dt = Time::deltaTime > 0 ? Time::deltaTime : 1.0f / 60.0f;
    lastDrag = delta.y / dt;
}

void ScrollView::OnEndDrag() {
    held = false;
    velocity = lastDrag;
    lastDrag = 0;
}

void ScrollView::OnScroll(float amount) {
    velocity = 0;
    ScrollTo(offset() - amount * wheelStep);
}

void ScrollView::Update() {
    if (held || velocity == 0 || !content) return;
    ScrollTo(offset() + velocity * Time::deltaTime);
    // Raised to the frame time, the decay over one second is the same at any frame rate.
    velocity *= std::pow(deceleration, Time::deltaTime);
    if (std::fabs(velocity) < 5 || offset() <= 0 || offset() >= maxOffset()) velocity = 0;
}
