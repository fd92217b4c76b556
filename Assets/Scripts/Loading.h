#pragma once
// The loading scene: loads the game scene in the background and lets it take over once a
// timed progress bar is full.
#include "platform/Component.h"

struct SceneLoadOperation;
class Image;
class Label;

class Loading : public Component {
public:
    SceneLoadOperation* asyncOperation = nullptr;
    float loadingTime = 2.5f;        // seconds the bar runs
    Label* progressText = nullptr;
    Image* progressFill = nullptr;

    void Start() override;
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Progress();
};
