#pragma once
// Sound on the desktop through SDL2_mixer. Clips are data/audio/<clip>.wav (or .ogg),
// loaded once. The "Music" channel streams its clip looping; every other channel plays
// sound chunks, a looping one on a mixer channel of its own and one-shots on any free
// one. A muted channel keeps its loop going silently, so unmuting picks it up where it
// is. Without a sound device or without the sound library everything plays silently
// (logged once).
//
// The sound library is loaded on a thread of its own, started by the first Update() (the
// game calls it once its first frame is on screen, so that this frame does not wait for the
// library nor share the processor with it); a later Update() opens the device once the
// library is there. Loops asked for before that start then; one-shots are not played.
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/sdl/MixerLibrary.h"

class SdlAudio : public AudioOutput {
public:
    // Sound from `library` (SDL2_mixer by its installed name, or a path), not loaded yet.
    explicit SdlAudio(std::string audioFolder, std::string library = MixerLibrary::defaultFile);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayLoop(const std::string& channel, const std::string& clip) override;
    void Stop(const std::string& channel) override;
    void PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) override;
    void SetMuted(const std::string& channel, bool muted) override;

    // Starts loading the library, or opens the device once it has been loaded; never waits.
    // Called on the thread that plays the sound, as often as convenient (the game: once a frame).
    void Update();
    // Loads the library (or waits for it) and opens the device now.
    void OpenNow();
    // The device is open and sound plays.
    bool available() const { return open; }
    // Still loading the library or not yet asked to open the device.
    bool starting() const { return !settled; }
    bool IsMuted(const std::string& channel) const { return muted.count(channel) != 0; }
    // The clip looping on `channel` now ("" when none).
    std::string Looping(const std::string& channel) const;

    static constexpr const char* musicChannel = "Music";

private:
    void Load();
    void OpenDevice();
    std::string PathOf(const std::string& clip) const;
    Mix_Chunk* Chunk(const std::string& clip);
    Mix_Music* Music(const std::string& clip);
    int LoopChannel(const std::string& channel);
    void ApplyVolume(const std::string& channel);

    std::string folder;
    std::string library;
    std::thread loader;                          // loads the library
    std::atomic<bool> loaded{false};             // the loader has finished (mixer or loadFailure is set)
    std::unique_ptr<MixerLibrary> mixer;
    std::string loadFailure;
    bool settled = false;                        // the device was opened, or is known not to open
    bool open = false;
    std::map<std::string, Mix_Chunk*> chunks;    // null when the clip is missing
    std::map<std::string, Mix_Music*> musics;
    std::map<std::string, std::string> loops;    // channel -> clip looping there
    std::map<std::string, int> loopChannels;     // channel -> the mixer channel its loop uses
    std::vector<std::string> owners;             // mixer channel -> channel that played on it last
    std::map<int, float> volumes;                // mixer channel -> volume scale of its sound
    std::set<std::string> muted;
    int reserved = 0;                            // mixer channels kept for loops
};
