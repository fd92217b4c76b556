#pragma once
// A sound source of the scene: one named channel of the device's audio output ("Music",
// "Sound"). A looping source plays its clip while it is enabled when `playOnAwake` is set;
// one-shot cues overlap on the same channel.
#include <string>

#include "platform/Component.h"

class AudioOutput;

class AudioSource : public Component {
public:
    std::string channel = "Sound";     // the output channel this source stands for
    std::string clip;                  // clip name (a WAV under data/audio, without extension)
    bool loop = false;
    bool playOnAwake = false;          // starts `clip` as soon as the source is enabled

    // ---- playing ----
    void Play();
    void Stop();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    bool isPlaying() const { return playing; }

    // ---- mute switch ----
    bool mute() const { return muted; }
    void SetMute(bool value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Bind(FieldBinder& binder) override;

private:
    static AudioOutput* Output();
    bool muted = false;
    bool playing = false;
};
