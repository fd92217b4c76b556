#pragma once
// The game's two message boxes, shared by every feature: a warning notice that tells the
// player something and hides itself (see WarningFade), and a confirmation box that runs a
// stored action when the player accepts.
#include <functional>
#include <string>

#include "platform/SingleInstance.h"

class GameObject;
class Label;
template <class T> class MethodBinder;

class Notification : public SingleInstance<Notification> {
public:

    Label* confirm = nullptr;
    Label* warning = nullptr;
    GameObject* warningPopup = nullptr;
    GameObject* confirmPopup = nullptr;
    std::function<void()> done;                       // pending action of the open confirmation

    // Shows `text` in the warning notice, restarting its appearance if it is already up.
    void Warning(std::string text);
    // Opens the confirmation box; `action` runs if the player accepts.
    void Confirm(std::function<void()> action, const std::string& text);
    // What every diamond payment the player cannot afford shows: the warning and its sound.
    static void NotEnoughDiamond();

    // Bound to the confirmation box's accept and cancel controls.
    void Apply();
    void Cancel();

    void Awake() override;
    void OnDestroy() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<Notification>& methods);
    void Bind(FieldBinder& binder) override;
};
