#pragma once
// A second operation for the control on the same object, called after the control's own:
// one press that, say, starts the barrier's timer and then asks for an interstitial.
#include <string>

#include "platform/Component.h"
#include "platform/Json.h"

class GameObject;

class ButtonCall : public Component {
public:
    GameObject* target = nullptr;       // object whose component carries the operation
    std::string call;                   // "Type.Operation"
    JsonIO::Json argument;              // null when the operation takes none

    void Awake() override;
    void Bind(FieldBinder& binder) override;
};
