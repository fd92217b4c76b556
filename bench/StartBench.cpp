// From starting the desktop game to its first frame on screen, against a bare SDL program that
// opens a window, creates a renderer and presents once: each a fresh process (bench/probe/)
// started without a shell, timed from just before the process is made to the moment it
// reports the frame shown, the two in turn; `ratio` is the game's time over the bare program's.
#include <benchmark/benchmark.h>

#include "bench/Probes.h"

namespace {

void StartToFirstFrameAgainstBareSdl(benchmark::State& state) {
    long long game = 0, bare = 0;
    for (auto _ : state) {
        long long start = 0, bareStart = 0;
        long long shown = Probes::Run("chefstack_gameprobe", "start", "shown_ns", &start);
        long long bareShown = Probes::Run("chefstack_bareprobe", "start", "shown_ns", &bareStart);
        if (shown <= 0 || bareShown <= 0) {
            state.SkipWithError("a probe did not run");
            return;
        }
        game += shown - start;
        bare += bareShown - bareStart;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / 1e6 / n;
    state.counters["bare_ms"] = bare / 1e6 / n;
    state.counters["ratio"] = static_cast<double>(game) / static_cast<double>(bare);
}

}  // namespace

BENCHMARK(StartToFirstFrameAgainstBareSdl)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
