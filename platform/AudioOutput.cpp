/*
 * Tracks running loops and muted channels in two separate lists, so muting leaves a loop in place
 * and unmuting makes it audible again.
 */
#include "platform/AudioOutput.h"

#include <algorithm>

void SilentAudio::PlayLoop(const std::string& channel, const std::string& clip) {
    if (echo) echo->PlayLoop(channel, clip);
    // Dropping the old entry keeps one loop per channel; Audible returns the first match.
    std::erase_if(loops, [&](auto& l) { return l.first == channel; });
    loops.emplace_back(channel, clip);
    Remember({channel, clip, 1, true});
}

void SilentAudio::Stop(const std::string& channel) {
    if (echo) echo->Stop(channel);
    std::erase_if(loops, [&](auto& l) { return l.first == channel; });
}

void SilentAudio::PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) {
    if (echo) echo->PlayOnce(channel, clip, volumeScale);
    // Muted one-shots go unlogged, though PlayLoop logs even on a muted channel.
    if (IsMuted(channel)) return;
    Remember({channel, clip, volumeScale, false});
}

// Only the latest cues are kept, so a headless game of many days does not grow.
void SilentAudio::Remember(Played cue) {
    // At 512 cues the oldest 256 go together, leaving 257 with the new one.
    if (played.size() >= keep) played.erase(played.begin(), played.begin() + keep / 2);
    played.push_back(std::move(cue));
}

void SilentAudio::SetMuted(const std::string& channel, bool value) {
    if (echo) echo->SetMuted(channel, value);
    // Erasing first avoids duplicates, so one unmute undoes repeated mutes.
    std::erase(muted, channel);
    if (value) muted.push_back(channel);
}

bool SilentAudio::IsMuted(const std::string& channel) const {
    return std::find(muted.begin(), muted.end(), channel) != muted.end();
}

std::string SilentAudio::Audible(const std::string& channel) const {
    if (IsMuted(channel)) return "";
    for (auto& l : loops)
        if (l.first == channel) return l.second;
    return "";
}
