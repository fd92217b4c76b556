/*
 * Forwards the game's sound calls to the page's ChefWeb object, one small JavaScript function for
 * each, and keeps no record of channels or clips itself.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

// JavaScript receives a `const char*` as an address in the program's memory; UTF8ToString copies
// the text during the call, so the string need not outlive it.
EM_JS(void, web_audio_loop, (const char* channel, const char* clip), { ChefWeb.audioLoop(UTF8ToString(channel), UTF8ToString(clip)); });
EM_JS(void, web_audio_stop, (const char* channel), { ChefWeb.audioStop(UTF8ToString(channel)); });
EM_JS(void, web_audio_once, (const char* channel, const char* clip, float volume),
      { ChefWeb.audioOnce(UTF8ToString(channel), UTF8ToString(clip), volume); });
EM_JS(void, web_audio_mute, (const char* channel, int muted), { ChefWeb.audioMute(UTF8ToString(channel), muted); });

void WebAudio::PlayLoop(const std::string& channel, const std::string& clip) { web_audio_loop(channel.c_str(), clip.c_str()); }
void WebAudio::Stop(const std::string& channel) { web_audio_stop(channel.c_str()); }
void WebAudio::PlayOnce(const std::string& channel, const std::string& clip, float volumeScale) {
    web_audio_once(channel.c_str(), clip.c_str(), volumeScale);
}
void WebAudio::SetMuted(const std::string& channel, bool muted) { web_audio_mute(channel.c_str(), muted); }
