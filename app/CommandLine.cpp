#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                c.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--headless") c.headless = true;
        else if (a == "--notch") c.notch = true;
        else if (a == "--data") value(c.dataFolder);
        else if (a == "--store") value(c.storeFolder);
        else if (a == "--seconds") {
            if (value(v) && (!ParseNumber(v, c.seconds) || c.seconds < 0 || c.seconds > 1e8))
                c.error = "--seconds takes a number of game seconds from 0 to 100000000, not '" + v + "'";
        } else if (a == "--simulate") {
            if (value(v) && (!ParseNumber(v, c.simulateHours) || c.simulateHours <= 0 || c.simulateHours > 8760))
                c.error = "--simulate takes the hours of game time to play, above 0 and up to 8760, not '" + v + "'";
        } else if (a == "--strategy") {
            if (value(c.strategy) && c.strategy != "active" && c.strategy != "casual" && c.strategy != "idle")
                c.error = "--strategy takes active, casual or idle, not '" + c.strategy + "'";
        } else if (a == "--seed") {
            double n = 0;
            if (value(v) && (!ParseNumber(v, n) || n < 0 || n > 4294967295.0 || n != std::floor(n)))
                c.error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
            else c.seed = static_cast<unsigned>(n);
        } else if (a == "--out") {
            if (value(c.outFolder) && c.outFolder.empty()) c.error = "--out needs a folder";
        } else if (a == "--size") {
            if (value(v)) {
                auto x = v.find('x');
                double w = 0, h = 0;
                if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                    w < 180 || h < 320 || w > 8192 || h > 8192)
                    c.error = "--size takes WIDTHxHEIGHT in pixels, such as 540x960, not '" + v + "'";
                else {
                    c.width = static_cast<int>(w);
                    c.height = static_cast<int>(h);
                }
            }
        } else {
            c.error = "unknown option '" + a + "'";
        }
        if (!c.error.empty()) break;
    }
    bool simulationOption = std::find(args.begin(), args.end(), "--strategy") != args.end() ||
                            std::find(args.begin(), args.end(), "--seed") != args.end() ||
                            std::find(args.begin(), args.end(), "--out") != args.end();
    if (c.error.empty() && simulationOption && c.simulateHours <= 0)
        c.error = "--strategy, --seed and --out belong to --simulate HOURS";
    if (c.storeFolder.empty()) c.storeFolder = DefaultStoreFolder();
    return c;
}

std::string CommandLine::DefaultStoreFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ChefStack/ChefStack";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ChefStack/ChefStack";
    return ".chefstack";
}

std::string CommandLine::DefaultDataFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path installed = (executable.parent_path() / CHEF_INSTALLED_DATA).lexically_normal();
        if (fs::is_regular_file(installed / "config.json", error)) return installed.string();
    }
    return CHEF_DATA_DIR;
}

std::string CommandLine::Usage() {
    return "Usage: chefstack [options]\n"
           "\n"
           "Chef Stack: run a restaurant of stacked kitchens, an elevator and a counter.\n"
           "\n"
           "Options:\n"
           "  --help, -h           show this text and exit\n"
           "  --headless           play without a window: load the saved game, run the game\n"
           "                       for --seconds of game time, save, and print the saved game\n"
           "  --seconds N          game seconds the headless run plays (default 60)\n"
           "  --size WxH           window size in pixels (default 540x960)\n"
           "  --notch              simulate a phone's notch and rounded corners\n"
           "  --data DIR           folder of the game's data: tuning, scenes, art, sounds\n"
           "                       (default: the data installed with the game, else the\n"
           "                       data folder the game was built with)\n"
           "  --store DIR          folder of the saved game (default: " + DefaultStoreFolder() + ")\n"
           "\n"
           "Balance runs (for tuning the game):\n"
           "  --simulate HOURS     play a new game headlessly for HOURS of game time as fast\n"
           "                       as the machine allows, pressing the controls as a player\n"
           "                       would; writes STRATEGY.csv and STRATEGY.png into --out,\n"
           "                       prints the milestones and the pacing targets (the\n"
           "                       saved game is not touched)\n"
           "  --strategy NAME      the player: active (taps, buys, watches every video),\n"
           "                       casual (five visits of five minutes a day, as active)\n"
           "                       or idle (hires managers, then returns every two hours\n"
           "                       while awake); all three when not given\n"
           "  --seed N             the run's random draws (managers, chefs); the same seed\n"
           "                       plays the same run (default 1)\n"
           "  --out DIR            folder for the CSV and the chart (default: simulation)\n";
}
