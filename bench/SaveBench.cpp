// Saving and loading a long-played restaurant: 100 floors, 300 managers, 20 item kinds.
#include <benchmark/benchmark.h>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "platform/Json.h"

namespace {

Database LargeGame() {
    Configuration config = Configuration::Load(std::string(CHEF_DATA_DIR) + "/config.json");
    Database db(config);
    db.cash = 1.234567890123e45;
    Restaurant& r = db.current();
    for (int i = 0; i < 100; ++i) r.kitchen.push_back({200 + i, i, 98765.4321 * (i + 1)});
    for (int i = 0; i < 300; ++i) {
        ManagerProfile p;
        p.assign = i < 102;
        p.price = 1e6 * (i + 1);
        p.kitchenFloor = i % 100;
        p.remainingTime = i;
        p.lastActive = "06/01/2026 12:00:00";
        p.location = static_cast<Location>(i % 3);
        r.profile.push_back(p);
    }
    for (int i = 0; i < 20; ++i) db.item.push_back({300 * (i + 1), 2 + i % 4, i});
    for (int i = 0; i < 12; ++i) db.tutorialCompleted.push_back(i);
    return db;
}

void SaveLargeGame(benchmark::State& state) {
    Database db = LargeGame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JsonIO::ToText(db);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveLargeGame)->Unit(benchmark::kMicrosecond);

void LoadLargeGame(benchmark::State& state) {
    std::string text = JsonIO::ToText(LargeGame());
    for (auto _ : state) {
        Database db = Database::FromText(text);
        benchmark::DoNotOptimize(db);
    }
}
BENCHMARK(LoadLargeGame)->Unit(benchmark::kMicrosecond);

}  // namespace
