/*
 * Turns the command's arguments into a CommandLine and supplies the default folders and the texts
 * the command prints. Parse goes through the arguments once, stops at the first fault and leaves
 * its message in `error`, which ErrorText wraps for the terminal; nothing is thrown for a wrong
 * option. Rules that join several options are checked after the loop, so their order does not
 * matter. An empty store folder is filled in by Parse, while an empty data folder stays empty and
 * DefaultDataFolder is there for the caller.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {
// Accepts a text only when all of it is one finite number: "12x" fails because parsing stops
// before the end, and "inf" or "nan" parse but fail isfinite. from_chars ignores the locale, so
// the decimal sign is a point everywhere.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    std::vector<std::string> given;  // the options named, without their values
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // --name=value is --name value; a value given so may itself start with dashes.
        std::optional<std::string> attached;
        // Splits at the first equals sign, so "--data=a=b" gives the value "a=b". The value must
        // be copied before erase cuts it off.
        if (auto equals = a.find('='); a.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = a.substr(equals + 1);
            a.erase(equals);
        }
        given.push_back(a);
        // Takes the attached value if there is one, else the next argument, moving `i` past it so
        // that the loop doesn't read it as an option. That argument is taken even when it starts
        // with dashes. The reset marks the attached value as used for the check at the end of the
        // loop.
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                attached.reset();
                return true;
            }
            if (i + 1 >= args.size()) {
                c.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        bool known = true;
        if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--version" || a == "-V") c.version = true;
        else if (a == "--headless") c.headless = true;
        else if (a == "--notch") c.notch = true;
        else if (a == "--data") value(c.dataFolder);
        else if (a == "--store") value(c.storeFolder);
        else if (a == "--seconds") {
            // When value() fails, the rest is skipped and its "needs a value" message stays. The
            // same pattern serves the options below.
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
            // A double holds every whole number of this range exactly, so the cast to unsigned
            // loses nothing; the floor test turns away 1.5.
            if (value(v) && (!ParseNumber(v, n) || n < 0 || n > 4294967295.0 || n != std::floor(n)))
                c.error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
            else c.seed = static_cast<unsigned>(n);
        } else if (a == "--out") {
            if (value(c.outFolder) && c.outFolder.empty()) c.error = "--out needs a folder";
        } else if (a == "--size") {
            if (value(v)) {
                auto x = v.find('x');
                double w = 0, h = 0;
                // The missing 'x' is tested first, so the two halves are only parsed when there is
                // a split. The limits also keep the casts below within int; a fraction is cut off,
                // 540.5 becoming 540.
                if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                    w < 180 || h < 320 || w > 8192 || h > 8192)
                    c.error = "--size takes WIDTHxHEIGHT in pixels, such as 540x960, not '" + v + "'";
                else {
                    c.width = static_cast<int>(w);
                    c.height = static_cast<int>(h);
                }
            }
        } else {
            known = false;
            // Quotes the argument as typed, since `a` has already lost any "=value".
            c.error = "unknown option '" + args[i] + "'";
        }
        // An attached value still here was not asked for, as in "--headless=1". An unknown option
        // keeps its own message.
        if (known && c.error.empty() && attached) c.error = a + " takes no value";
        if (!c.error.empty()) break;
    }
    // Looks at the names given and not at the values, so "--seed 1" without a run is refused
    // although 1 is the default. simulateHours is above 0 only after a valid --simulate.
    bool simulationOption = std::find(given.begin(), given.end(), "--strategy") != given.end() ||
                            std::find(given.begin(), given.end(), "--seed") != given.end() ||
                            std::find(given.begin(), given.end(), "--out") != given.end();
    if (c.error.empty() && simulationOption && c.simulateHours <= 0)
        c.error = "--strategy, --seed and --out belong to --simulate HOURS";
    if (c.storeFolder.empty()) c.storeFolder = DefaultStoreFolder();
    return c;
}

std::string CommandLine::DefaultStoreFolder() {
    // A variable that is set but empty counts as unset. With neither variable the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ChefStack/ChefStack";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ChefStack/ChefStack";
    return ".chefstack";
}

std::string CommandLine::DefaultDataFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    // Linux keeps a link to the running program here. The error_code form doesn't throw, so where
    // the link can't be read the build's own data folder is used.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // CHEF_INSTALLED_DATA is joined to the program's folder, and any ".." is resolved in the
        // text alone. The folder counts only if it holds config.json, so a game run from its build
        // folder falls through to the next return.
        fs::path installed = (executable.parent_path() / CHEF_INSTALLED_DATA).lexically_normal();
        if (fs::is_regular_file(installed / "config.json", error)) return installed.string();
    }
    return CHEF_DATA_DIR;
}

std::string CommandLine::VersionText() {
    return std::string("chefstack ") + CHEF_VERSION + "\nChef Stack, an idle restaurant game.\n";
}

std::string CommandLine::ErrorText() const { return "chefstack: " + error + "\nTry 'chefstack --help'.\n"; }

// Every line within 79 columns, as a terminal of 80 shows it.
std::string CommandLine::Usage() {
    // The compiler joins these pieces into one literal, so CHEF_REPORT_TO must itself be a string
    // literal. The defaults (60, 540x960, 1, simulation) and the limits on strategies are typed
    // out here; a change in CommandLine or Parse must be repeated in this text.
    return "Usage: chefstack [options]\n"
           "\n"
           "Chef Stack: run a restaurant of stacked kitchens, an elevator and a counter.\n"
           "Options take their value as --name VALUE or --name=VALUE.\n"
           "\n"
           "Options:\n"
           "  -h, --help           show this text and exit\n"
           "  -V, --version        show the game's version and exit\n"
           "  --headless           play without a window: load the saved game, play it for\n"
           "                       --seconds of game time, save, and print the saved game\n"
           "  --seconds N          game seconds the headless run plays (default 60)\n"
           "  --size WxH           window size in pixels (default 540x960)\n"
           "  --notch              simulate a phone's notch and rounded corners\n"
           "  --data DIR           folder of the game's data: tuning, scenes, art, sounds\n"
           "                       (default: the data installed with the game, else the\n"
           "                       data folder the game was built with)\n"
           "  --store DIR          folder of the saved game (default: ChefStack/ChefStack\n"
           "                       under $XDG_DATA_HOME, else under ~/.local/share)\n"
           "\n"
           "Balance runs (for tuning the game):\n"
           "  --simulate HOURS     play a new game headlessly for HOURS of game time, as\n"
           "                       fast as the machine allows, pressing the controls as a\n"
           "                       player would; writes STRATEGY.csv and STRATEGY.png into\n"
           "                       --out, prints the milestones and the pacing targets\n"
           "                       (the saved game is kept)\n"
           "  --strategy NAME      the player: active (taps, buys, watches every video),\n"
           "                       casual (five visits of five minutes a day, as active)\n"
           "                       or idle (hires managers, then returns every two hours\n"
           "                       while awake); all three when not given\n"
           "  --seed N             the run's random draws (managers, chefs); the same seed\n"
           "                       plays the same run (default 1)\n"
           "  --out DIR            folder for the CSV and the chart (default: simulation)\n"
           "\n"
           "Exit status: 0 done; 1 a failure it names (no window, a file it cannot\n"
           "write); 2 unreadable data; 3 a saved game newer than this game, or one that\n"
           "another game is playing; 64 a wrong command line.\n"
           "\n"
           "Report problems to " CHEF_REPORT_TO ",\n"
           "with what chefstack --version prints.\n";
}
