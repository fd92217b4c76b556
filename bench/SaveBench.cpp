// Saving and loading a long-played restaurant: 100 floors, 300 managers, 20 item kinds.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "platform/Json.h"

namespace {

// Builds one big made-up restaurant record and times turning it into text and back. Each benchmark
// prepares its inputs before its loop, so neither reading the configuration nor filling the record
// is timed. Two benchmarks take saving and loading apart; the last does both in each pass and sets
// them beside the same round trip on a plain JSON tree.
Database LargeGame() {
    std::string path = CHEF_DATA_DIR;
    path += "/config.json";
    Configuration config = Configuration::Load(path);
    Database db(config);
    db.cash = 1.234567890123e45;
    Restaurant& r = db.current();
    for (int i = 0; i < 100; ++i) r.kitchen.push_back({200 + i, i, 98765.4321 * (i + 1)});
    for (int i = 0; i < 300; ++i) {
        ManagerProfile p;
        // The first 102 managers are assigned. Floors repeat after 100, so managers 0, 100 and 200
        // all carry floor 0.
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
    // The text is made once, outside the loop, so a pass covers parsing and the destruction of the
    // loaded record.
    std::string text = JsonIO::ToText(LargeGame());
    for (auto _ : state) {
        Database db = Database::FromText(text);
        benchmark::DoNotOptimize(db);
    }
}
BENCHMARK(LoadLargeGame)->Unit(benchmark::kMicrosecond);

// Save then load of the record against dumping a ready JSON tree of the same text and parsing
// that text again, in turn; `ratio` is the record's time over the raw JSON's.
void SaveLoadAgainstRawJson(benchmark::State& state) {
    Database db = LargeGame();
    std::string text = JsonIO::ToText(db);
    JsonIO::Json tree = JsonIO::Json::parse(text);
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string saved = JsonIO::ToText(db);
        Database loaded = Database::FromText(saved);
        benchmark::DoNotOptimize(loaded);
        // One reading ends the record's leg and starts the raw one. All four results live until
        // the pass ends, so freeing them counts in neither sum.
        auto t1 = Clock::now();
        std::string dumped = tree.dump();
        JsonIO::Json parsed = JsonIO::Json::parse(dumped);
        benchmark::DoNotOptimize(parsed);
        auto t2 = Clock::now();
        gameTime += t1 - t0;
        rawTime += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["game_us"] = std::chrono::duration<double, std::micro>(gameTime).count() / n;
    state.counters["raw_us"] = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    // Both sums cover the same passes, so the ratio needs no division by n.
    state.counters["ratio"] = static_cast<double>(gameTime.count()) / static_cast<double>(rawTime.count());
}
BENCHMARK(SaveLoadAgainstRawJson)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
