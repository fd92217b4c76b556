/*
 * Opens and closes the settings panel and draws its two mute switches. No switch state is kept
 * here: SoundManager passes the muted flag to MusicChange and SoundChange at its start and after
 * each toggle, and both hand their own widgets to ShowSwitch. Opening also fires onOpen, which
 * Statistics uses to refresh its labels.
 */
#include "Assets/Scripts/SettingPopup.h"

#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Image.h"
#include "platform/Label.h"

void SettingPopup::BindMethods(MethodBinder<SettingPopup>& m) {
    m("Show", &SettingPopup::Show);
}

void SettingPopup::Bind(FieldBinder& b) {
    b("popup", popup);
    b("musicStatusLabel", musicStatusLabel);
    b("soundStatusLabel", soundStatusLabel);
    b("musicIconImage", musicIconImage);
    b("soundIconImage", soundIconImage);
    b("musicButtonImage", musicButtonImage);
    b("soundButtonImage", soundButtonImage);
    b("musicEnableSprite", musicEnableSprite);
    b("soundEnableSprite", soundEnableSprite);
    b("musicDisableSprite", musicDisableSprite);
    b("soundDisableSprite", soundDisableSprite);
    b("buttonEnableSprite", buttonEnableSprite);
    b("buttonDisableSprite", buttonDisableSprite);
    b("enableOutlineColor", enableOutlineColor);
    b("disableOutlinecolor", disableOutlinecolor);
}

void SettingPopup::Show(bool value) {
    // Only opening asks for a cue. That request also keeps SoundManager from adding its tap to the
    // same press, while a press bound to false counts as closing and stays quiet.
    if (value) SoundManager::Instance()->Play("Popup");
    if (popup) popup->SetActive(value);
    // Raised after the panel is activated, so subscribers fill in its contents at once; Statistics
    // would otherwise refresh them on its next one-second tick.
    if (value) onOpen.Invoke();
}

// ---- switches ----

void SettingPopup::MusicChange(bool value) {
    ShowSwitch(value, "Music: ", musicStatusLabel, musicIconImage, musicButtonImage, musicEnableSprite, musicDisableSprite);
}

void SettingPopup::SoundChange(bool value) {
    ShowSwitch(value, "Sound: ", soundStatusLabel, soundIconImage, soundButtonImage, soundEnableSprite, soundDisableSprite);
}

// The flag is inverted relative to "enabled": SoundChange(true) picks the disable sprites and
// writes "Sound: Off". Each widget is optional, and the images are set before the label check, so
// a switch without a label still changes its look.
void SettingPopup::ShowSwitch(bool off, const char* name, Label* status, Image* icon, Image* button,
                              const std::string& enableSprite, const std::string& disableSprite) {
    if (icon) icon->sprite = off ? disableSprite : enableSprite;
    if (button) button->sprite = off ? buttonDisableSprite : buttonEnableSprite;
    if (!status) return;
    status->outlineColor = off ? disableOutlinecolor : enableOutlineColor;
    status->Touch();
    GameUtilities::String::ToText(status, std::string(name) + (off ? "Off" : "On"));
}
