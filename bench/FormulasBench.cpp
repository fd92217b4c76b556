// The formulas the upgrade panels and the stations' level-up badges run on every cash change.
#include <benchmark/benchmark.h>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"

namespace {

// Loaded on the first call and kept for the whole run, so the timed loops never include reading
// the file.
const Configuration& Tuning() {
    static const Configuration tuning = Configuration::Load(CHEF_DATA_DIR "/config.json");
    return tuning;
}

GameProcess& Calculator() {
    static GameProcess process;
    // The tuning object is const, so nothing may write through this pointer.
    process.configuration = const_cast<Configuration*>(&Tuning());
    return process;
}

void CurrenciesConvert(benchmark::State& state) {
    const double amounts[] = {12, 999.5, 1500, 123456, 2.5e9, 7.7e15, 3.3e42, 1e95};
    std::size_t i = 0;
    for (auto _ : state) {
        // DoNotOptimize keeps the otherwise unused result from being optimised away.
        benchmark::DoNotOptimize(GameUtilities::Currencies::Convert(amounts[i]));
        i = (i + 1) % std::size(amounts);
    }
}
BENCHMARK(CurrenciesConvert);

void UpgradePrice(benchmark::State& state) {
    GameProcess& gp = Calculator();
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gp.GetUpgradePrice(level, 10, 20, Location::Kitchen, 12));
        // Cycles through levels 1 to 150: 149 gives 150, then 150 % 150 + 1 gives 1.
        level = level % 150 + 1;
    }
}
BENCHMARK(UpgradePrice);

void MaxUpgradeLevel(benchmark::State& state) {
    GameProcess& gp = Calculator();
    double cash = 1e6;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gp.GetMaxUpgradeLevel(cash, 0, 40, Location::Elevator, 0));
        // Grows until it first reaches 1e30 or more, about 1.6e30 after 105 steps; that amount is
        // used once before restarting at 1e6.
        cash = cash < 1e30 ? cash * 1.7 : 1e6;
    }
}
BENCHMARK(MaxUpgradeLevel);

}  // namespace
