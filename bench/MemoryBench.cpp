// Peak memory of a minute of play in the desktop window against a bare SDL program that also
// opens a font, rasterises the sprites and plays the same music the same way with SDL's own
// audio: each in its own process (bench/probe/), one after the other; `ratio` is the game's
// peak over the bare program's. CHEF_MEMORY_SECONDS sets
// the length of play (60).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/Probes.h"

namespace {

void PeakMemoryAgainstBareSdl(benchmark::State& state) {
    const char* setting = std::getenv("CHEF_MEMORY_SECONDS");
    std::string seconds = setting && *setting ? setting : "60";
    long long game = 0, bare = 0;
    // The game's probe writes down the pictures and texts it held; the bare one holds the same.
    std::string list = (std::filesystem::temp_directory_path() / ("chefstack_pictures_" + std::to_string(getpid()))).string();
    setenv("CHEF_PROBE_PICTURES", list.c_str(), 1);
    for (auto _ : state) {
        game = Probes::Run("chefstack_gameprobe", "play " + seconds, "peak_kib");
        bare = Probes::Run("chefstack_bareassetprobe", "play " + seconds, "peak_kib");
    }
    std::filesystem::remove(list);
    unsetenv("CHEF_PROBE_PICTURES");
    if (game <= 0 || bare <= 0) {
        state.SkipWithError("a probe did not run");
        return;
    }
    state.counters["game_mib"] = game / 1024.0;
    state.counters["bare_mib"] = bare / 1024.0;
    state.counters["ratio"] = static_cast<double>(game) / static_cast<double>(bare);
}

// The largest game a save may hold (every floor the bounds allow, at the top level, each with
// its manager) against a new game, each played the same seconds in the same desktop probe:
// peak memory of each and their ratio, and how long the game scene took to load on the largest
// frame without a window. The bounds are set so that the largest stays under 256 MB and starts
// within 2 s in the release build.
void LargestSaveAgainstANewGame(benchmark::State& state) {
    const char* setting = std::getenv("CHEF_MEMORY_SECONDS");
    std::string seconds = setting && *setting ? setting : "10";
    long long largest = 0, fresh = 0, start = 0;
    for (auto _ : state) {
        largest = Probes::Run("chefstack_gameprobe", "largest " + seconds, "peak_kib");
        fresh = Probes::Run("chefstack_gameprobe", "play " + seconds, "peak_kib");
        start = Probes::Run("chefstack_gameprobe", "largest-start", "start_ns");
    }
    if (largest <= 0 || fresh <= 0 || start <= 0) {
        state.SkipWithError("a probe did not run");
        return;
    }
    state.counters["largest_mib"] = largest / 1024.0;
    state.counters["new_game_mib"] = fresh / 1024.0;
    state.counters["ratio"] = static_cast<double>(largest) / static_cast<double>(fresh);
    state.counters["largest_start_s"] = start / 1e9;
}

}  // namespace

BENCHMARK(PeakMemoryAgainstBareSdl)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(LargestSaveAgainstANewGame)->Unit(benchmark::kSecond)->Iterations(1);
