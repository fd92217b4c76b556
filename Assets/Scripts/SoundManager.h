#pragma once
// The game's short sound cues by name, and the two mute switches (music, sound effects)
// that are saved with the game.
#include <string>
#include <vector>

#include "Assets/Scripts/SoundSetting.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

class AudioSource;
class Button;
class SettingPopup;
template <class T> class MethodBinder;

class SoundManager : public Singleton<SoundManager> {
public:
    // One named cue: its clip (the clip's name is the cue's name) and the volume it plays at.
    struct Audio {
        float volume = 1;
        std::string clip;
        template <class V> void Fields(V& v) {
            v("volume", volume);
            v("clip", clip);
        }
    };

    SoundSetting* soundSetting = nullptr;   // the saved game's own record, taken at scene start
    SettingPopup* setting = nullptr;
    AudioSource* musicSource = nullptr;
    AudioSource* soundSource = nullptr;
    std::vector<Audio> soundtrack;

    // Mute switches, bound to the settings panel's controls.
    void MusicChange();
    void SoundChange();

    // Plays the cue named `audioClip` once; a name without a cue plays nothing.
    void Play(const std::string& audioClip);

    // Every press answers: one that plays no cue of its own and closes nothing gets "Tap".
    static constexpr const char* tapCue = "Tap";
    // Closing a panel is quiet: its operation is a Close or a Cancel, or a Show(false).
    static bool Closes(const Button& button);

    void Start() override;
    void OnDestroy() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<SoundManager>& methods);
    void Bind(FieldBinder& binder) override;

private:
    static void Mute(AudioSource* source, bool value);
    void OnPressEnds(const Button& button);

    unsigned cuesPlayed = 0;       // cues asked for so far (also while muted)
    unsigned cuesBeforePress = 0;  // the count when the press under way began
    Event<Button&>::Token pressBegins = 0, pressEnds = 0;
};
