// chefstack_gameprobe start | play SECONDS: the desktop game in a process of its own, offscreen.
//   start          shows the first frame and prints when ("shown_ns N", CLOCK_MONOTONIC), then ends
//   play SECONDS   plays a new game for SECONDS at the paced frame rate, then prints the peak
//                  resident memory of the process ("peak_kib N"); with CHEF_PROBE_PICTURES
//                  naming a file, also writes there the pictures and texts it held at the end,
//                  one a line ("picture NAME W H", "text W H"), for the bare program to hold the same
//   largest SECONDS  the same on the largest saved game the game accepts (every floor at the
//                  floor bound, at the top level, a manager on each)
//   largest-start  loads the game scene on that save without a window and prints how long
//                  it took ("start_ns N")
// BareProbe.cpp does the same with nothing but SDL; the benchmarks run the two in turn.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/GameRegistry.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "app/DesktopGame.h"
#include "platform/sdl/SdlBackend.h"

namespace {

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The largest game a save may hold: every floor the bounds allow at the tuning's top level,
// each with a manager, and the managers' list full.
void WriteLargestSave(const std::string& folder, int floors) {
    Configuration config = Configuration::Load(std::string(CHEF_DATA_DIR) + "/config.json");
    Database game(config);
    Restaurant& place = game.current();
    place.kitchen.clear();
    for (int floor = 0; floor < floors; ++floor) {
        KitchenData data;
        data.floor = floor;
        data.level = config.kitchen.maxLevel;
        place.kitchen.push_back(data);
    }
    place.barrier.nextBarrierFloor = floors + config.kitchen.barrierStep;
    for (int m = 0; m < floors + (Configuration::managerBound - Configuration::floorBound); ++m) {
        ManagerProfile manager;
        manager.assign = m < floors;
        manager.kitchenFloor = m < floors ? m : 0;
        manager.price = 1000;
        place.profile.push_back(manager);
    }
    FilePreferenceStore store(folder);
    store.SetString(config.general.dataName, JsonIO::ToText(game));
    store.SetInt(config.general.dataName + ".format", Database::formatVersion);
    store.Save();
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "start" && mode != "largest-start" && !((mode == "play" || mode == "largest") && argc > 2)) {
        std::fprintf(stderr, "usage: chefstack_gameprobe start | play SECONDS | largest SECONDS [FLOORS] | largest-start\n");
        return 64;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    GameRegistry::RegisterAll();
    std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("chefstack_probe_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store);
    // A third argument plays fewer floors than the bound (to see how the figures grow).
    if (mode == "largest") WriteLargestSave(store.string(), argc > 3 ? std::atoi(argv[3]) : Configuration::floorBound);
    if (mode == "largest-start") {
        WriteLargestSave(store.string(), Configuration::floorBound);
        long long took = 0;
        {
            FilePreferenceStore preferences(store.string());
            HeadlessBackend headless;
            Application::Settings settings;
            settings.dataFolder = CHEF_DATA_DIR;
            settings.writableFolder = store.string();
            Application app(headless, preferences, settings);
            const long long began = MonotonicNs();
            app.LoadScene("Game");
            app.Frame();
            took = MonotonicNs() - began;
        }
        std::filesystem::remove_all(store);
        std::printf("start_ns %lld\n", took);
        return 0;
    }
    CommandLine options;
    options.dataFolder = CHEF_DATA_DIR;
    options.storeFolder = store.string();
    DesktopGame game(options);
    long long shown = 0;
    game.onFrameShown = [&] {
        if (!shown) shown = MonotonicNs();
    };
    if (const char* list = std::getenv("CHEF_PROBE_PICTURES"); list && *list && mode == "play") {
        std::string path = list;
        game.onLastFrame = [path](SdlBackend& backend) {
            std::ofstream out(path);
            for (auto& held : backend.renderer().sprites().Pictures())
                out << "picture " << held.name << " " << held.width << " " << held.height << "\n";
            for (auto& [w, h] : backend.renderer().texts().Sizes()) out << "text " << w << " " << h << "\n";
        };
    }
    long long frames = mode == "start" ? 1 : static_cast<long long>(std::atof(argv[2]) * 60);
    int status = game.Run(frames);
    std::filesystem::remove_all(store);
    if (mode == "start") std::printf("shown_ns %lld\n", shown);
    else std::printf("peak_kib %ld\n", PeakKib());
    return status;
}
