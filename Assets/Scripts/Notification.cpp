#include "Assets/Scripts/Notification.h"

#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Scene.h"

void Notification::BindMethods(MethodBinder<Notification>& m) {
    m("Warning", &Notification::Warning);
    m("Apply", &Notification::Apply);
    m("Cancel", &Notification::Cancel);
}

void Notification::Bind(FieldBinder& b) {
    b("confirm", confirm);
    b("warning", warning);
    b("warningPopup", warningPopup);
    b("confirmPopup", confirmPopup);
}

// ---- the one instance ----

void Notification::Awake() { Register(); }

void Notification::OnDestroy() { Unregister(); }

namespace {
// Panels are siblings under one parent; the last one is drawn over the others and takes the
// presses, so a box shown from inside another panel has to come to the end.
void BringToFront(GameObject* popup) {
    if (popup->parent()) popup->SetSiblingIndex(popup->parent()->childCount() - 1);
}
}  // namespace

// ---- warning ----

void Notification::Warning(std::string text) {
    if (!warningPopup) return;
    warningPopup->SetActive(false);
    GameUtilities::String::ToText(warning, text);
    BringToFront(warningPopup);
    warningPopup->SetActive(true);
}

void Notification::NotEnoughDiamond() {
    if (instance) instance->Warning("Not Enough Diamond");
    SoundManager::Instance()->Play("Notification");
}

// ---- confirmation ----

void Notification::Confirm(std::function<void()> action, const std::string& text) {
    done = std::move(action);
    GameUtilities::String::ToText(confirm, text);
    SoundManager::Instance()->Play("Popup");
    if (!confirmPopup) return;
    BringToFront(confirmPopup);
    confirmPopup->SetActive(true);
}

void Notification::Apply() {
    // Close the box before running the action, so an action that asks another question
    // opens a fresh box instead of having it closed under it.
    std::function<void()> action = std::move(done);
    Cancel();
    if (action) action();
}

void Notification::Cancel() {
    done = nullptr;
    if (confirmPopup) confirmPopup->SetActive(false);
}
