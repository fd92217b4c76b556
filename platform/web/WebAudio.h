#pragma once
// Sound through the browser's audio: the page decodes each clip once and plays it on one of
// the game's channels. Browsers start audio only after the first tap, which the page waits for.
#include "platform/AudioOutput.h"

class WebAudio : public AudioOutput {
public:
    void PlayLoop(const std::string& channel, const std::string& clip) override;
    void Stop(const std::string& channel) override;
    void PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) override;
    void SetMuted(const std::string& channel, bool muted) override;
};
