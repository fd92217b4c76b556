/*
 * Turns a pointer press and release, or a direct Press, into the control's action: the scene's
 * operation runs first through ComponentRegistry, then the onClick handlers, between the scene's
 * pressBegins and pressEnds.
 */
#include "platform/Button.h"

#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    Scene* scene = gameObject().scene();
    if (scene) scene->pressBegins.Invoke(*this);
    if (target && !call.empty() && !ComponentRegistry::Invoke(*target, call, argument))
        Log::Warning("button " + gameObject().Path() + ": '" + call + "' not found on " + target->Path());
    onClick.Invoke();
    if (scene) scene->pressEnds.Invoke(*this);
}

void Button::BindMethods(MethodBinder<Button>& m) { m("Press", &Button::Press); }

void Button::Bind(FieldBinder& b) {
    b("target", target);
    b("call", call);
    b("argument", argument);
    b("interactable", interactable);
    b("disabledSprite", disabledSprite);
}

// A press begun while not interactable stays dead, even if the control becomes interactable before
// the release.
void Button::OnPointerDown(Vec2) { pressed = interactable; }

void Button::OnPointerUp(Vec2, bool inside) {
    bool wasPressed = pressed;
    // Cleared before Press, so handlers already see the control as released.
    pressed = false;
    if (wasPressed && inside) Press();
}
