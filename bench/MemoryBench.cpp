// Peak memory of a minute of play in the desktop window against a bare SDL program that also
// opens a font and rasterises the same sprites: each runs in its own process
// (chefstack_memprobe, beside this program), one after the other; `ratio` is the game's peak
// over the bare program's. CHEF_MEMORY_SECONDS sets the length (60).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

long ProbePeak(const std::string& mode, double seconds) {
    std::filesystem::path probe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "chefstack_memprobe";
    std::string command = probe.string() + " " + mode + " " + std::to_string(seconds) + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, out))
        if (std::sscanf(line, "peak_kib %ld", &peak) == 1) break;
    int status = pclose(out);
    return status == 0 ? peak : -1;
}

void PeakMemoryAgainstBareSdl(benchmark::State& state) {
    const char* setting = std::getenv("CHEF_MEMORY_SECONDS");
    double seconds = setting && *setting ? std::atof(setting) : 60;
    long game = 0, bare = 0;
    for (auto _ : state) {
        game = ProbePeak("game", seconds);
        bare = ProbePeak("bare", seconds);
    }
    if (game <= 0 || bare <= 0) {
        state.SkipWithError("chefstack_memprobe did not run");
        return;
    }
    state.counters["game_mib"] = game / 1024.0;
    state.counters["bare_mib"] = bare / 1024.0;
    state.counters["ratio"] = static_cast<double>(game) / static_cast<double>(bare);
}

}  // namespace

BENCHMARK(PeakMemoryAgainstBareSdl)->Unit(benchmark::kSecond)->Iterations(1);
