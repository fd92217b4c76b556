#include "app/CommandLine.h"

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
           "  --store DIR          folder of the saved game (default: " + DefaultStoreFolder() + ")\n";
}
