#pragma once
// Mute switches: true means that kind of audio is off. A new game has audio on.
struct SoundSetting {
    bool sound = false;
    bool music = false;

    template <class V> void Fields(V& v) {
        v("sound", sound);
        v("music", music);
    }
};
