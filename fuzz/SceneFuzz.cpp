// Any text as a scene file, read with every component the game registers and with the
// game's part files beside it: either a scene is built, or the load is refused with a
// message naming the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Assets/Scripts/GameRegistry.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SceneLoader.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    Log::SetSink(nullptr);
    Log::Error(std::string("SceneFuzz: ") + what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool registered = [] {
        Clock::Set(Clock::Parse("06/01/2026 12:00:00").value());
        Log::SetSink([](const std::string&, const std::string&) {});
        GameRegistry::RegisterAll();
        return true;
    }();
    (void)registered;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto scene = SceneLoader::LoadText(text, "Fuzz.json", CHEF_DATA_DIR "/scenes");
        Check(scene != nullptr, "a scene load gave nothing and no error");
    } catch (const JsonIO::Error& e) {
        Check(std::string(e.what()).find(".json") != std::string::npos, "a refused scene is not named in the message");
    }
    return 0;
}
