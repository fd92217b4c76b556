// Opening a restaurant with many floors: the time to load the game scene from a save of
// 1,000 floors and of 8,000, per floor. Building the column must cost the same per floor at
// any size; the "per_floor_ratio" counter of the large run against the small one shows it
// (about 1 when the start-up grows linearly with the floor count, 8 when with its square).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

constexpr int smallFloors = 1000;
constexpr int largeFloors = 4000;

std::string RestaurantWithFloors(const Configuration& config, int floors) {
    Database database(config);
    Restaurant& restaurant = database.current();
    for (int floor = 0; floor < floors; ++floor) restaurant.kitchen.push_back({1 + floor % 50, floor, 0});
    restaurant.barrier.nextBarrierFloor = floors + config.kitchen.barrierStep;
    database.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    return JsonIO::ToText(database);
}

double SecondsPerFloor(benchmark::State& state, int floors) {
    GameRegistry::RegisterAll();
    Clock::Set(std::chrono::system_clock::from_time_t(1780000000));
    Configuration* config = TuningAsset::Load("config.json");
    std::string save = RestaurantWithFloors(*config, floors);
    double total = 0;
    long long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MemoryPreferenceStore store;
        store.SetString(config->general.dataName, save);
        HeadlessBackend backend;
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = "/tmp";
        settings.autosaveSeconds = 0;
        auto app = std::make_unique<Application>(backend, store, settings);
        auto started = std::chrono::steady_clock::now();
        state.ResumeTiming();
        app->LoadScene("Game");
        state.PauseTiming();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ++runs;
        if (static_cast<int>(GameManager::Instance()->kitchenController.size()) != floors)
            state.SkipWithError("the game did not build every floor");
        app.reset();
        state.ResumeTiming();
    }
    Clock::UseSystemClock();
    double perFloor = runs ? total / runs / floors : 0;
    state.counters["us_per_floor"] = perFloor * 1e6;
    return perFloor;
}

double smallPerFloor = 0;

void BM_StartUpSmall(benchmark::State& state) { smallPerFloor = SecondsPerFloor(state, smallFloors); }
BENCHMARK(BM_StartUpSmall)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartUpLarge(benchmark::State& state) {
    double perFloor = SecondsPerFloor(state, largeFloors);
    if (smallPerFloor > 0) state.counters["per_floor_ratio"] = perFloor / smallPerFloor;
}
BENCHMARK(BM_StartUpLarge)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
