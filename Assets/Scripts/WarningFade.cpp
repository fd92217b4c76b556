/*
 * Shows and fades the notice by scaling alpha values against the colours recorded once in Awake.
 * Enabling restores full strength, starts the timed fade and listens for a press; whichever
 * finishes first deactivates the object, and OnDisable then ends both the coroutine and the
 * subscription.
 */
#include "Assets/Scripts/WarningFade.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Time.h"

void WarningFade::Bind(FieldBinder& b) {
    b("showSeconds", showSeconds);
    b("secondsPerWord", secondsPerWord);
    b("fadeSeconds", fadeSeconds);
}

void WarningFade::Awake() {
    std::vector<Image*> images;
    std::vector<Label*> labels;
    gameObject().GetComponentsInChildren(images, true);
    gameObject().GetComponentsInChildren(labels, true);
    for (Image* image : images) looks.push_back({image, nullptr, image->color, {}});
    for (Label* label : labels) looks.push_back({nullptr, label, label->color, label->outlineColor});
}

// ---- appearance ----

void WarningFade::OnEnable() {
    SetAlpha(1);
    fading = StartCoroutine(Fading());
    if (Application* app = Application::Current())
        pressToken = app->onPointerDown.Subscribe([this](Vec2) { gameObject().SetActive(false); });
}

void WarningFade::OnDisable() {
    StopCoroutine(fading);
    if (Application* app = Application::Current()) app->onPointerDown.Unsubscribe(pressToken);
    pressToken = 0;
}

// Counts words over all labels, split at spaces and line breaks, so runs of spaces add nothing. At
// 0.4 seconds per word, three words give 1.2 and a `showSeconds` of 1.5 wins; five words give 2.
float WarningFade::ShownSeconds() const {
    int words = 0;
    for (const Look& look : looks) {
        if (!look.label) continue;
        bool inWord = false;
        for (char c : look.label->text()) {
            bool space = c == ' ' || c == '\n';
            if (!space && !inWord) ++words;
            inWord = !space;
        }
    }
    return std::max(showSeconds, secondsPerWord * static_cast<float>(words));
}

Coroutine WarningFade::Fading() {
    co_await WaitForSeconds(ShownSeconds());
    // A `fadeSeconds` of 0 skips the loop, and with it the division.
    for (float t = 0; t < fadeSeconds; t += Time::deltaTime) {
        SetAlpha(1 - t / fadeSeconds);
        co_await NextFrame{};
    }
    gameObject().SetActive(false);
}

// Scales the recorded alpha, not the current one, so repeated calls don't compound: 0.8 at half
// strength is 0.4 every time.
void WarningFade::SetAlpha(float alpha) {
    for (Look& look : looks) {
        if (look.image) look.image->color.a = look.color.a * alpha;
        if (!look.label) continue;
        look.label->color.a = look.color.a * alpha;
        look.label->outlineColor.a = look.outline.a * alpha;
        look.label->Touch();
    }
}
