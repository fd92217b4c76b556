#pragma once
// The settings panel: opens and closes, and shows the two mute switches as SoundManager
// reports them.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Vec3.h"

class GameObject;
class Image;
class Label;
template <class T> class MethodBinder;

class SettingPopup : public Component {
public:
    GameObject* popup = nullptr;
    Label* musicStatusLabel = nullptr;
    Label* soundStatusLabel = nullptr;
    Image* musicIconImage = nullptr;
    Image* soundIconImage = nullptr;
    Image* musicButtonImage = nullptr;
    Image* soundButtonImage = nullptr;
    std::string musicEnableSprite;
    std::string soundEnableSprite;
    std::string musicDisableSprite;
    std::string soundDisableSprite;
    std::string buttonEnableSprite;
    std::string buttonDisableSprite;
    Color enableOutlineColor{0.2f, 0.5f, 0.1f, 1};
    Color disableOutlinecolor{0.45f, 0.1f, 0.08f, 1};

    Event<> onOpen;                     // the panel was opened: what it shows is brought up to date

    // Bound to the controls that open (true) and close (false) the panel.
    void Show(bool value);

    // The look of a switch; `value` is the mute switch (true: off).
    void MusicChange(bool value);
    void SoundChange(bool value);

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<SettingPopup>& methods);

    void Bind(FieldBinder& binder) override;

private:
    void ShowSwitch(bool off, const char* name, Label* status, Image* icon, Image* button,
                    const std::string& enableSprite, const std::string& disableSprite);
};
