/*
 * Turns a component's clip settings into calls on the current application's audio output. The
 * output is looked up on each call, and without an application the calls reach no device, though
 * SetMute still stores its value. Awake applies the mute state, then OnEnable may start the clip.
 */
#include "platform/AudioSource.h"

#include "platform/Application.h"
#include "platform/FieldBinder.h"

AudioOutput* AudioSource::Output() {
    Application* app = Application::Current();
    return app ? &app->backend().audio() : nullptr;
}

void AudioSource::Play() {
    AudioOutput* out = Output();
    if (!out || clip.empty()) return;
    if (loop) {
        out->PlayLoop(channel, clip);
        // Set for loops only: a one-shot leaves isPlaying() unchanged.
        playing = true;
    } else {
        out->PlayOnce(channel, clip, 1);
    }
}

void AudioSource::Stop() {
    playing = false;
    if (AudioOutput* out = Output()) out->Stop(channel);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    AudioOutput* out = Output();
    if (!out || oneShotClip.empty()) return;
    out->PlayOnce(channel, oneShotClip, volumeScale);
}

void AudioSource::SetMute(bool value) {
    muted = value;
    if (AudioOutput* out = Output()) out->SetMuted(channel, value);
}

void AudioSource::Awake() {
    // The device keeps a channel's switch between scenes: start from this source's own.
    SetMute(muted);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Stop acts on the whole channel by name, so a source that started no loop must leave it
    // alone.
    if (playing) Stop();
}

void AudioSource::Bind(FieldBinder& b) {
    b("channel", channel);
    b("clip", clip);
    b("loop", loop);
    b("playOnAwake", playOnAwake);
    b("mute", muted);
}
