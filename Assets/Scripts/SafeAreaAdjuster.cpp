#include "Assets/Scripts/SafeAreaAdjuster.h"

#include "platform/Application.h"
#include "platform/Canvas.h"

void SafeAreaAdjuster::Start() {
    if (gameObject().hasRect) rectTransform = &gameObject().rect;
    ApplySafeArea();
}

// The backend is asked again only in a frame in which the application saw the area change.
void SafeAreaAdjuster::Update() {
    const Application* app = Application::Current();
    if (!app || (app == seenBy && app->safeAreaChanges() == seenChanges)) return;
    seenBy = app;
    seenChanges = app->safeAreaChanges();
    ApplySafeArea();
}

void SafeAreaAdjuster::ApplySafeArea() {
    Application* app = Application::Current();
    if (!app || !rectTransform) return;
    CanvasRect area = app->backend().SafeArea();
    if (area == lastSafeArea) return;
    lastSafeArea = area;
    // The backend reports the safe area on the canvas, so the anchors are canvas fractions.
    Vec2 canvas = app->backend().CanvasSize();
    rectTransform->anchorMin = {area.x / canvas.x, area.y / canvas.y};
    rectTransform->anchorMax = {(area.x + area.width) / canvas.x, (area.y + area.height) / canvas.y};
}
