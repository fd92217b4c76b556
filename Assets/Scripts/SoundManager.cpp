/*
 * Plays short cues by name, keeps the music and sound mute switches, and gives a tap to presses
 * that made no sound request of their own. Start takes the saved switch record and brings the
 * audio sources and the settings panel in line with it; until then the toggles do nothing. Play
 * counts requests, and the press handlers compare that count across a press to decide on the tap.
 */
#include "Assets/Scripts/SoundManager.h"

#include <string_view>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/SettingPopup.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

void SoundManager::BindMethods(MethodBinder<SoundManager>& m) {
    m("MusicChange", &SoundManager::MusicChange);
    m("SoundChange", &SoundManager::SoundChange);
}

void SoundManager::Bind(FieldBinder& b) {
    b("setting", setting);
    b("musicSource", musicSource);
    b("soundSource", soundSource);
    b("soundtrack", soundtrack);
}

void SoundManager::Mute(AudioSource* source, bool value) {
    if (source) source->SetMute(value);
}

void SoundManager::Start() {
    if (Scene* scene = gameObject().scene()) {
        pressBegins = scene->pressBegins.Subscribe([this](Button&) { cuesBeforePress = cuesPlayed; });
        pressEnds = scene->pressEnds.Subscribe([this](Button& button) { OnPressEnds(button); });
    }
    // Points into the database itself, so a toggle changes the record that the next save writes.
    soundSetting = &DataManager::Instance()->database.soundSetting;
    Mute(musicSource, soundSetting->music);
    Mute(soundSource, soundSetting->sound);
    if (!setting) return;
    setting->MusicChange(soundSetting->music);
    setting->SoundChange(soundSetting->sound);
}

// ---- switches ----

void SoundManager::MusicChange() {
    if (!soundSetting) return;
    soundSetting->music = !soundSetting->music;
    Mute(musicSource, soundSetting->music);
    if (setting) setting->MusicChange(soundSetting->music);
}

void SoundManager::SoundChange() {
    if (!soundSetting) return;
    soundSetting->sound = !soundSetting->sound;
    Mute(soundSource, soundSetting->sound);
    if (setting) setting->SoundChange(soundSetting->sound);
}

// ---- cues ----

void SoundManager::Play(const std::string& audioClip) {
    // Counted before the early returns: a request with no source or an unknown name still stands
    // as the press's own cue and suppresses the tap.
    ++cuesPlayed;
    if (!soundSource) return;
    for (const Audio& cue : soundtrack) {
        // The first entry with the name wins; later duplicates are not reached.
        if (cue.clip != audioClip) continue;
        soundSource->PlayOneShot(cue.clip, cue.volume);
        return;
    }
}

// ---- presses ----

bool SoundManager::Closes(const Button& button) {
    // Only the part after the last dot is compared, so "Panel.Cancel" gives "Cancel"; a call
    // without a dot is compared whole.
    std::string_view call = button.call;
    std::size_t dot = call.rfind('.');
    std::string_view operation = dot == std::string_view::npos ? call : call.substr(dot + 1);
    if (operation == "Close" || operation == "Cancel") return true;
    // The type is tested first, so a number or text argument is never read as a bool.
    return button.argument.is_boolean() && !button.argument.get<bool>();
}

void SoundManager::OnDestroy() {
    if (Scene* scene = gameObject().scene()) {
        scene->pressBegins.Unsubscribe(pressBegins);
        scene->pressEnds.Unsubscribe(pressEnds);
    }
}

void SoundManager::OnPressEnds(const Button& button) {
    // With 7 requests at the start of the press and 8 at its end, the press had its own cue and
    // gets no tap.
    if (cuesPlayed != cuesBeforePress || Closes(button)) return;
    Play(tapCue);
}
