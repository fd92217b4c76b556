// Opening a kitchen's manager panel with a few and with hundreds of managers waiting in the
// roster (video hires are free, so a long-time player can gather that many). The rows are
// made once and reused; the cost per row should stay flat as the roster grows, which the
// "us_per_row" counters of the two sizes show side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

struct RosterGame {
    MemoryPreferenceStore store;
    HeadlessBackend backend;
    std::unique_ptr<Application> app;

    explicit RosterGame(int waiting) {
        GameRegistry::RegisterAll();
        Clock::Set(std::chrono::system_clock::from_time_t(1780000000));
        Configuration* config = TuningAsset::Load("config.json");
        Database database(*config);
        Restaurant& restaurant = database.current();
        restaurant.kitchen.push_back({10, 0, 0});
        for (int i = 0; i < waiting; ++i) {
            ManagerProfile manager;
            manager.price = 1000;
            manager.skill = static_cast<ManagerSkill>(i % 3);
            manager.experience = static_cast<Experience>(i % 4);
            restaurant.profile.push_back(manager);
        }
        database.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        store.SetString(config->general.dataName, JsonIO::ToText(database));
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = "/tmp";
        settings.autosaveSeconds = 0;
        app = std::make_unique<Application>(backend, store, settings);
        app->LoadScene("Game");
        app->RunFrames(2);
    }
    ~RosterGame() {
        app.reset();
        Clock::UseSystemClock();
    }
};

void BM_OpenManagerPanel(benchmark::State& state) {
    int waiting = static_cast<int>(state.range(0));
    RosterGame game(waiting);
    ManagerPopup& panel = *ManagerPopup::Instance();
    KitchenController* floor = GameManager::Instance()->kitchenController[0];
    // The rows are made on the first opening; a frame with the panel open, as a player sees it.
    panel.Show(floor);
    game.app->Frame();
    panel.Close();
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        panel.Show(floor);
        game.app->Frame();
        panel.Close();
    }
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
    state.counters["us_per_row"] = spent.count() / (static_cast<double>(state.iterations()) * waiting);
}
BENCHMARK(BM_OpenManagerPanel)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
