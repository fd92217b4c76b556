#pragma once
// A control. Pressing it calls the operation bound in the scene ("ElevatorController.StartTransport"
// on the target object, with an optional argument) and then every handler added in code.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Json.h"
#include "platform/PointerHandler.h"

class GameObject;
template <class T> class MethodBinder;

class Button : public Component, public PointerHandler {
public:
    GameObject* target = nullptr;       // object whose component carries the operation
    std::string call;                   // "Type.Operation"
    JsonIO::Json argument;              // null when the operation takes none
    bool interactable = true;
    std::string disabledSprite;         // picture shown while not interactable (empty: dimmed)
    Event<> onClick;

    // What a tap does: nothing while not interactable or hidden.
    void Press();
    bool pressed = false;               // held down right now (drawn darker)

    void OnPointerDown(Vec2 point) override;
    void OnPointerUp(Vec2 point, bool inside) override;

    // "Button.Press": a tap from elsewhere on the scene's behalf (a house ad opening what a
    // control opens).
    static void BindMethods(MethodBinder<Button>& methods);
    void Bind(FieldBinder& binder) override;
};
