#include "platform/ads/Ads.h"

#include <atomic>
#include <thread>
#include <unistd.h>

#include "platform/Application.h"
#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/MainThread.h"

namespace {
struct SdkState {
    std::thread worker;                    // answers Initialize
    // Atomic because the worker sets it while other threads may be asking IsInitialized.
    std::atomic<bool> initialized{false};
    AdSettings settings;
    const AdSettings* overridden = nullptr;
    bool pauseOnBackground = false;
    ~SdkState() {
        // Destroying a std::thread that is still joinable ends the program, so it is joined first.
        if (worker.joinable()) worker.join();
    }
};

SdkState& Sdk() {
    static SdkState state;
    return state;
}

// The settings file, or the defaults with a log line when it is missing or unreadable:
// the game plays on without ads rather than not at all.
AdSettings ReadSettings() {
    std::string path = Application::Current() ? Application::Current()->DataPath("ads.json") : "data/ads.json";
    AdSettings settings;
    if (::access(path.c_str(), F_OK) != 0) {
        Log::Warning("ads: no settings at " + path + ", using the defaults");
        return settings;
    }
    try {
        // Through the guarded reader: a pipe or a device put in its place neither blocks nor
        // floods the game.
        JsonIO::ReadPartial(JsonIO::Parse(DataFile::Read(path)), settings, "ads.json");
    } catch (const JsonIO::Error& e) {
        Log::Error(std::string("ads: ") + e.what() + ", using the defaults");
        settings = AdSettings{};
    }
    return settings;
}
}  // namespace

void Ads::Initialize(std::function<void(InitializationStatus)> completed) {
    // Joins the previous worker first, since assigning to a joinable std::thread terminates the
    // program.
    Shutdown();
    SdkState& state = Sdk();
    state.settings = state.overridden ? *state.overridden : ReadSettings();
    auto start = [completed = std::move(completed)] {
        // Set before the callback runs, so the callback already sees IsInitialized as true.
        Sdk().initialized = true;
        if (completed) completed(InitializationStatus{{"house"}});
    };
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the start-up answers from the main loop's queue.
    MainThread::Post(std::move(start));
#else
    state.worker = std::thread(std::move(start));
#endif
}

bool Ads::IsInitialized() { return Sdk().initialized; }

void Ads::WaitForInitialization() {
    SdkState& state = Sdk();
    if (state.worker.joinable()) state.worker.join();
}

void Ads::Shutdown() {
    SdkState& state = Sdk();
    // Joined before the flag is cleared; in the other order a late worker could set it again.
    if (state.worker.joinable()) state.worker.join();
    state.initialized = false;
}

void Ads::SetiOSAppPauseOnBackground(bool pause) { Sdk().pauseOnBackground = pause; }
bool Ads::iOSAppPauseOnBackground() { return Sdk().pauseOnBackground; }

const AdSettings& Ads::settings() { return Sdk().settings; }

void Ads::OverrideSettings(const AdSettings* settings) {
    // Only the pointer is kept for later Initialize calls, so the object must outlive its use
    // there. Passing nullptr leaves the current settings in force until the next Initialize.
    Sdk().overridden = settings;
    if (settings) Sdk().settings = *settings;
}
