// chefstack_gameprobe start | play SECONDS: the desktop game in a process of its own, offscreen.
//   start          shows the first frame and prints when ("shown_ns N", CLOCK_MONOTONIC), then ends
//   play SECONDS   plays a new game for SECONDS at the paced frame rate, then prints the peak
//                  resident memory of the process ("peak_kib N"); with CHEF_PROBE_PICTURES
//                  naming a file, also writes there the pictures and texts it held at the end,
//                  one a line ("picture NAME W H", "text W H"), for the bare program to hold the same
// BareProbe.cpp does the same with nothing but SDL; the benchmarks run the two in turn.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Assets/Scripts/GameRegistry.h"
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

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "start" && !(mode == "play" && argc > 2)) {
        std::fprintf(stderr, "usage: chefstack_gameprobe start | play SECONDS\n");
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
