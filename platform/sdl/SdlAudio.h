#pragma once
// Sound on the desktop through SDL's own audio: a device opened for 32-bit float samples at
// the rate the game's sounds are made at (SDL converts to the sound card's as it plays),
// fed by the game's SoundMixer (which does the loops, the cues, the mutes and the limiter)
// through SDL's mixing. Clips are data/audio/<clip>.wav, read through the guarded data-file
// reader, decoded by SDL and converted once to the device's format when it differs. Without a sound device
// everything plays silently (said once in the log).
//
// The device is opened by the first Update() (the game calls it once its first frame is on
// screen, so that this frame does not wait for it). Loops asked for before that are decoded
// on a thread of their own and start with a later Update() once ready; one-shots asked for
// before the device opens are not played.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include <set>
#include <map>
#include <string>

#include "platform/AudioOutput.h"
#include "platform/SoundMixer.h"

class SdlAudio : public AudioOutput {
public:
    explicit SdlAudio(std::string audioFolder);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayLoop(const std::string& channel, const std::string& clip) override;
    void Stop(const std::string& channel) override;
    void PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) override;
    void SetMuted(const std::string& channel, bool muted) override;

    // Opens the device the first time, starts the loops once they are decoded; never waits.
    // Called on the thread that plays the sound, as often as convenient (the game: once a frame).
    void Update();
    // Opens the device (once) and starts the loops asked for, waiting for their decoding.
    void OpenNow();
    // The device is open and sound plays.
    bool available() const { return mixer != nullptr; }
    // The device is not open yet, or the loops asked for before it opened have not started.
    bool starting() const { return !settled || (mixer && decodingLoops); }
    bool IsMuted(const std::string& channel) const { return muted.count(channel) != 0; }
    // The clip looping on `channel` now ("" when none).
    std::string Looping(const std::string& channel) const;
    // Runs `work` on the mixer while the device does not read from it (null without a device).
    template <class F>
    void WithMixer(F&& work) {
        if (!mixer) return;
        SDL_LockAudioDevice(device);
        work(*mixer);
        SDL_UnlockAudioDevice(device);
    }
    // The device's format as opened (0 without a device).
    int rate() const { return mixer ? mixer->rate() : 0; }
    int channels() const { return mixer ? mixer->channels() : 0; }

    static constexpr const char* musicChannel = "Music";

private:
    static void Feed(void* self, Uint8* stream, int bytes);
    void Open();
    void StartLoops();
    // The clip decoded and converted to `rate` and one channel or `channels`; null with
    // `failure` set when it cannot be. Touches nothing of this object but the folder.
    SoundMixer::ClipPointer Decode(const std::string& clip, int rate, int channels, std::string& failure) const;

    std::string folder;
    bool settled = false;                        // the device was opened, or is known not to open
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<SoundMixer> mixer;           // set while the device is open
    std::map<std::string, std::string> loops;    // channel -> clip asked to loop before the device was ready
    std::set<std::string> muted;
    bool decodingLoops = true;                   // the loops asked for are still being decoded
    std::thread decoder;
    std::atomic<bool> decoded{false};            // the decoder has finished
    std::map<std::string, SoundMixer::ClipPointer> ready;   // what the decoder made
    std::vector<std::string> failures;                       // and why it could not

};
