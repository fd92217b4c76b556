#pragma once
// The options of the chefstack command.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    double seconds = 60;             // game seconds the headless runner plays
    std::string dataFolder;          // tuning, scenes, art
    std::string storeFolder;         // where the saved game lives
    int width = 540, height = 960;   // window size
    bool notch = false;              // simulate a phone's notch and rounded corners
    double simulateHours = 0;        // --simulate: hours of a balance run (0: no run)
    std::string strategy;            // the run's player ("active", "idle"; empty: both)
    std::string outFolder = "simulation";   // where the run's CSV and chart go
    unsigned seed = 1;               // the run's random draws
    std::string error;               // what was wrong with the command line

    // Options as `--name value` or `--name=value`.
    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
    // "chefstack 1.2.3" and a line of what the game is.
    static std::string VersionText();
    // What standard error says of a wrong command line: the fault and where to read more.
    std::string ErrorText() const;
    // ~/.local/share/ChefStack/ChefStack (or under $XDG_DATA_HOME), where the desktop game keeps it too.
    static std::string DefaultStoreFolder();
    // The data installed beside the running game (<prefix>/share/chefstack/data when the game
    // is <prefix>/bin/chefstack), else the data folder of the source tree it was built from.
    static std::string DefaultDataFolder();
};
