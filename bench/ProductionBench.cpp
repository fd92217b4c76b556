// What a frame of a large restaurant costs headlessly: 30 (and 100) floors at level 200 with the real
// tuning, a manager on every station, every chef, the cabin and every waiter at work. Reports
// microseconds per frame, game seconds played per second of wall-clock time at 60 frames
// a game second, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessBackend.h"

// ---- counting heap allocations ----

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The pair above and below hand memory to and from malloc; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int level = 200;

ManagerProfile Assigned(Location location, ManagerSkill skill, int floor) {
    ManagerProfile manager;
    manager.assign = true;
    manager.price = 1000;
    manager.location = location;
    manager.skill = skill;
    manager.kitchenFloor = floor;
    return manager;
}

std::string LargeRestaurant(const Configuration& config, int floors) {
    Database database(config);
    Restaurant& restaurant = database.current();
    restaurant.elevator.level = level;
    restaurant.restaurant.level = level;
    for (int floor = 0; floor < floors; ++floor) {
        restaurant.kitchen.push_back({level, floor, 0});
        restaurant.profile.push_back(Assigned(Location::Kitchen, ManagerSkill::WalkingSpeed, floor));
    }
    restaurant.profile.push_back(Assigned(Location::Elevator, ManagerSkill::LoadingSpeed, 0));
    restaurant.profile.push_back(Assigned(Location::Restaurant, ManagerSkill::LoadingSpeed, 0));
    database.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    return JsonIO::ToText(database);
}

// The game scene playing the large restaurant, warmed up until every worker is under way.
struct LargeGame {
    MemoryPreferenceStore store;
    HeadlessBackend backend;
    std::unique_ptr<Application> app;

    explicit LargeGame(int floors) {
        GameRegistry::RegisterAll();
        Clock::Set(std::chrono::system_clock::from_time_t(1780000000));
        Configuration* config = TuningAsset::Load("config.json");
        store.SetString(config->general.dataName, LargeRestaurant(*config, floors));
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = "/tmp";
        settings.autosaveSeconds = 0;   // the production line alone
        app = std::make_unique<Application>(backend, store, settings);
        app->LoadScene("Game");
        app->RunSeconds(120);
    }
    ~LargeGame() {
        app.reset();
        Clock::UseSystemClock();
    }

    int Workers() const {
        GameManager* game = GameManager::Instance();
        int count = 1;  // the cabin
        for (KitchenController* floor : game->kitchenController) count += static_cast<int>(floor->transporterController.size());
        return count + static_cast<int>(game->restaurant->waiterController.size());
    }
};

void BM_LargeRestaurantFrame(benchmark::State& state) {
    LargeGame game(static_cast<int>(state.range(0)));
    long long allocated = allocations.load();
    for (auto _ : state) game.app->Frame();
    allocated = allocations.load() - allocated;
    double frames = static_cast<double>(state.iterations());
    state.counters["game_s_per_s"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["workers"] = game.Workers();
    state.counters["cash_per_game_s"] = GameManager::Instance()->database->cash / (120 + frames / 60.0);
}
BENCHMARK(BM_LargeRestaurantFrame)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
