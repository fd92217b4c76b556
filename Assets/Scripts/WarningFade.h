#pragma once
// Sits on the warning notice: each time the notice is shown it stays a moment, fades out
// and hides itself. The next press anywhere hides it at once and still goes to what lies under
// it, so a notice over a control never costs the player a tap.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Vec3.h"

class Image;
class Label;

class WarningFade : public Component {
public:
    float showSeconds = 1.5f;    // fully visible, at least
    float secondsPerWord = 0;    // and longer for a longer text, so that it can be read
    float fadeSeconds = 0.5f;    // then fading to nothing

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Fading();
    float ShownSeconds() const;
    void SetAlpha(float alpha);

    struct Look {
        Image* image = nullptr;
        Label* label = nullptr;
        Color color, outline;
    };
    std::vector<Look> looks;     // every picture and text of the notice, at full strength
    CoroutineHandle fading;
    Event<Vec2>::Token pressToken = 0;   // listening for the press that hides the notice
};
