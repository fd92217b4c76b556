#pragma once
// Sound on the desktop through SDL2_mixer. Clips are data/audio/<clip>.wav (or .ogg),
// loaded once. The "Music" channel streams its clip looping; every other channel plays
// sound chunks, a looping one on a mixer channel of its own and one-shots on any free
// one. A muted channel keeps its loop going silently, so unmuting picks it up where it
// is. Without a sound device everything plays silently (logged once).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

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

    bool available() const { return open; }
    bool IsMuted(const std::string& channel) const { return muted.count(channel) != 0; }
    // The clip looping on `channel` now ("" when none).
    std::string Looping(const std::string& channel) const;

    static constexpr const char* musicChannel = "Music";

private:
    std::string PathOf(const std::string& clip) const;
    Mix_Chunk* Chunk(const std::string& clip);
    Mix_Music* Music(const std::string& clip);
    int LoopChannel(const std::string& channel);
    void ApplyVolume(const std::string& channel);

    std::string folder;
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
