#pragma once
// The game in a desktop window: the saved game in the user's data folder, the window,
// the loading scene (or the game scene straight away), and the loop until the window closes.
#include "app/CommandLine.h"

class DesktopGame {
public:
    explicit DesktopGame(CommandLine options) : options(std::move(options)) {}

    // Plays until the window is closed. The exit status: 0, 1 when no window could be
    // opened, 2 when a data file is missing or broken.
    int Run();

    // Where the saved game lives: --store when given, else SDL's folder for the game's data.
    std::string StoreFolder() const;

private:
    CommandLine options;
};
