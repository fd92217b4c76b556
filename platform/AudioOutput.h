#pragma once
// Where sound goes: the desktop plays it, the headless backend only remembers it.
// Channels are the game's audio sources by name ("Music", "Sound").
#include <string>
#include <vector>

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts `clip` looping on `channel`, replacing what played there.
    virtual void PlayLoop(const std::string& channel, const std::string& clip) = 0;
    virtual void Stop(const std::string& channel) = 0;
    virtual void PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) = 0;
    virtual void SetMuted(const std::string& channel, bool muted) = 0;
};

// Plays nothing; keeps a log of what it was asked, for tests, and passes every call on to
// `echo` when set (the headless game's mixer).
class SilentAudio : public AudioOutput {
public:
    AudioOutput* echo = nullptr;
    struct Played {
        std::string channel, clip;
        float volume = 1;
        bool loop = false;
    };
    void PlayLoop(const std::string& channel, const std::string& clip) override;
    void Stop(const std::string& channel) override;
    void PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) override;
    void SetMuted(const std::string& channel, bool muted) override;
    bool IsMuted(const std::string& channel) const;
    // What is looping on `channel` now and audible (empty when stopped or muted).
    std::string Audible(const std::string& channel) const;

    std::vector<Played> played;              // the latest cues, oldest first
    static constexpr std::size_t keep = 512;

private:
    void Remember(Played cue);
    std::vector<std::pair<std::string, std::string>> loops;
    std::vector<std::string> muted;
};
