// From starting the desktop game to its first frame on screen (the window, the renderer,
// the fonts, the loading scene), beside a bare SDL program that opens a window, creates a
// renderer and presents once; the two in turn, `ratio` is the game's time over the bare one's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "Assets/Scripts/GameRegistry.h"
#include "app/DesktopGame.h"
#include "bench/BareSdl.h"

namespace {

void StartToFirstFrameAgainstBareSdl(benchmark::State& state) {
    BareSdl::UseOffscreenDrivers();
    GameRegistry::RegisterAll();
    std::filesystem::path store = std::filesystem::temp_directory_path() / "chefstack_start_bench";
    CommandLine options;
    options.dataFolder = CHEF_DATA_DIR;
    options.storeFolder = store.string();
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{}, bareTime{};
    for (auto _ : state) {
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(store);
        DesktopGame game(options);
        auto started = Clock::now();
        std::optional<Clock::time_point> shown;
        game.onFrameShown = [&] {
            if (!shown) shown = Clock::now();
        };
        int status = game.Run(1);
        if (status != 0 || !shown) {
            state.SkipWithError("the game did not show a frame");
            break;
        }
        gameTime += *shown - started;

        auto bareStart = Clock::now();
        {
            BareSdl::Window bare(540, 960);
            if (!bare) {
                state.SkipWithError(SDL_GetError());
                break;
            }
            SDL_SetRenderDrawColor(bare.renderer, 0, 0, 0, 255);
            SDL_RenderClear(bare.renderer);
            SDL_RenderPresent(bare.renderer);
            bareTime += Clock::now() - bareStart;
        }
    }
    std::filesystem::remove_all(store);
    double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = std::chrono::duration<double, std::milli>(gameTime).count() / n;
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bareTime).count() / n;
    state.counters["ratio"] = bareTime.count() > 0 ? static_cast<double>(gameTime.count()) / bareTime.count() : 0;
}

}  // namespace

BENCHMARK(StartToFirstFrameAgainstBareSdl)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
