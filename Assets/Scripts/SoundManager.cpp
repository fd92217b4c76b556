#include "Assets/Scripts/SoundManager.h"

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/SettingPopup.h"
#include "platform/AudioSource.h"
#include "platform/FieldBinder.h"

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
    if (!soundSource) return;
    for (const Audio& cue : soundtrack) {
        if (cue.clip != audioClip) continue;
        soundSource->PlayOneShot(cue.clip, cue.volume);
        return;
    }
}
