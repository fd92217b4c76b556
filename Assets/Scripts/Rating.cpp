#include "Assets/Scripts/Rating.h"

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
}

void Rating::Show(bool value) {
    if (popup) popup->SetActive(value);
}

void Rating::Rate() {
    Show(false);
    if (Application* app = Application::Current()) app->backend().OpenURL(marketURL);
}

void Rating::Close() { Show(false); }
