#pragma once
// The advertising SDK's entry point: starts it and holds its settings. Initialisation
// answers on a thread of its own, as SDKs do, so the completion callback must not touch
// the game; hand its work to the main loop (MainThread::Post). Every ad event is raised on
// the main loop.
#include <functional>

#include "platform/ads/AdSettings.h"
#include "platform/ads/InitializationStatus.h"

class Ads {
public:
    Ads() = delete;

    // Reads the settings (data/ads.json unless overridden) and starts the SDK; `completed`
    // is called on the SDK's thread once it is ready.
    static void Initialize(std::function<void(InitializationStatus)> completed);
    static bool IsInitialized();
    // Blocks until a running initialisation has called back; what the callback posted then
    // runs at the main loop's next drain. Tests call it right after the scene starts so the
    // SDK's thread never races their frames.
    static void WaitForInitialization();
    // Waits for a running initialisation to answer, then forgets it (the owner of the
    // callback is going away, or a test ends).
    static void Shutdown();

    // Full-screen ads pause the game on iOS while they cover it.
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();

    // The settings in force, read by the last Initialize.
    static const AdSettings& settings();
    // Makes Initialize use `settings` instead of the file (nullptr: back to the file).
    static void OverrideSettings(const AdSettings* settings);
};
