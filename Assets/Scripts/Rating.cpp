/*
 * Shows and hides the rating prompt and sends the player to the game's page, with a warning in its
 * place when the page cannot be opened.
 */
#include "Assets/Scripts/Rating.h"

#include "Assets/Scripts/Notification.h"
#include "platform/Application.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

void Rating::BindMethods(MethodBinder<Rating>& m) {
    m("Show", &Rating::Show);
    m("Rate", &Rating::Rate);
    m("Close", &Rating::Close);
}

void Rating::Bind(FieldBinder& b) {
    b("popup", popup);
    b("marketURL", marketURL);
    b("openFailedText", openFailedText);
}

void Rating::Show(bool value) {
    if (popup) popup->SetActive(value);
}

void Rating::Rate() {
    Show(false);
    Application* app = Application::Current();
    // Ends here without an application or once the page has opened; only a failed opening goes on
    // to the warning.
    if (!app || app->backend().OpenURL(marketURL)) return;
    // Told, with the address, so that the player can still go there by hand.
    if (Notification::instance) Notification::instance->Warning(openFailedText + marketURL);
}

void Rating::Close() { Show(false); }
