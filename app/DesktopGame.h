#pragma once
// The game in a desktop window: the saved game in the user's data folder, the window,
// the loading scene (or the game scene straight away), and the loop until the window closes.
#include <functional>

#include "app/CommandLine.h"

class FilePreferenceStore;
class SdlBackend;

class DesktopGame {
public:
    explicit DesktopGame(CommandLine options) : options(std::move(options)) {}

    // Plays until the window is closed, or until `frames` frames were shown when above 0.
    // The exit status: 0, 1 when no window could be opened, 2 when a data file is missing
    // or broken, 3 when another game already plays the saved game in the store folder (or the folder
    // cannot be held at all).
    int Run(long long frames = 0);

    // Called after each frame is shown, in a run limited to a number of frames.
    std::function<void()> onFrameShown;
    // Called once the frames of a run limited to a number of them were shown, with the window
    // still open (the benchmarks read what it holds).
    std::function<void(SdlBackend&)> onLastFrame;

    // Says that another game holds `store` and gives the exit status for it.
    static constexpr int alreadyRunningCode = 3;
    static int AlreadyRunning(const std::string& store);
    // The same for any folder the store could not hold (another game, or a folder that cannot
    // be opened or locked, with the reason): the game does not play, nothing is written.
    static int CannotHold(const FilePreferenceStore& preferences, const std::string& store);

    // Where the saved game lives: --store when given, else SDL's folder for the game's data.
    std::string StoreFolder() const;

private:
    CommandLine options;
};
