#pragma once
// The cash pop over the counter at every hand-in: the amount rises and fades for the length
// of its clip, then goes back to the object pool.
#include "platform/Component.h"
#include "platform/Label.h"

class JumpCash : public Component {
public:
    Label* cashText = nullptr;     // the amount, in short cash notation
    float clipLength = 1.0f;       // seconds the pop is on screen
    float rise = 1.0f;             // world units it rises over that time

    // Shows `cash` and starts the pop's countdown.
    void Init(double cash);
    // Plays the pop for `time` seconds, then returns it to the pool (at once for 0 or less).
    Coroutine DestroySelf(float time);

    void Awake() override;
    void Bind(FieldBinder& binder) override;

private:
    CoroutineHandle playing;
    Color opaque{};                // the text's authored colour, before any fading
};
