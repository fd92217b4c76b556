// What one frame of drawing costs on the desktop: the game scene with a screen full of
// kitchen floors, drawn by the software renderer into an offscreen 540 x 960 window, with
// the label texture cache on and off; the same frame with the banner and the scenery's
// cooks and plants up against it without them, drawn in turn; and the same frame beside a
// bare SDL loop that draws the same frame's fills, copies and shapes over the same pixels,
// printing the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/TuningAsset.h"
#include "bench/BareSdl.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
#include "platform/Time.h"
#include "platform/ads/Ads.h"
#include "platform/sdl/SdlBackend.h"

namespace {

constexpr int floorCount = 12;

GameObject* Panel(Scene& scene, GameObject* parent, const std::string& name, Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    o->hasRect = true;
    o->rect.anchorMin = o->rect.anchorMax = {0.5f, 1};
    o->rect.pivot = {0.5f, 1};
    o->rect.sizeDelta = size;
    return o;
}

// Stand-ins for kitchen floors when the scene has none to show: panels of pictures and
// texts in the scrolled column, as many as fill the screen.
void FillWithPanels(Scene& scene) {
    GameObject* content = nullptr;
    if (auto* scroll = scene.FindObjectOfType<ScrollView>()) content = scroll->content;
    if (!content) content = scene.Find("Canvas/SafeArea");
    for (int i = 0; i < 10; ++i) {
        GameObject* panel = Panel(scene, content, "Panel", {1040, 200});
        panel->rect.anchoredPosition = {0, -20.0f - i * 210};
        auto* back = panel->AddComponent<Image>();
        back->color = {0.85f, 0.7f, 0.5f, 1};
        back->cornerRadius = 16;
        for (int j = 0; j < 3; ++j) {
            GameObject* icon = Panel(scene, panel, "Icon", {120, 120});
            icon->rect.anchoredPosition = {-380.0f + j * 160, -40};
            icon->AddComponent<Image>()->color = {0.3f + 0.2f * j, 0.5f, 0.6f, 1};
        }
        GameObject* text = Panel(scene, panel, "Level", {360, 80});
        text->rect.anchoredPosition = {300, -20};
        text->AddComponent<Label>()->SetText("Level \n" + std::to_string(i + 1));
        GameObject* cash = Panel(scene, panel, "Cash", {360, 60});
        cash->rect.anchoredPosition = {300, -120};
        cash->AddComponent<Label>()->SetText("<color=#2E7D32FF>" + std::to_string((i + 1) * 1250) + "</color> K");
    }
}

// The game as the player sees it after a while: a saved restaurant with a column of floors.
class DrawnGame {
public:
    DrawnGame() {
        BareSdl::UseOffscreenDrivers();
        GameRegistry::RegisterAll();
        const Configuration& config = *TuningAsset::Load("config.json");
        Database saved(config);
        for (int i = static_cast<int>(saved.current().kitchen.size()); i < floorCount; ++i) {
            KitchenData floor;
            floor.level = 1 + i * 5;
            floor.floor = i;
            floor.cash = 100.0 * i;
            saved.current().kitchen.push_back(floor);
        }
        store.SetString(config.general.dataName, JsonIO::ToText(saved));
        SdlBackend::Options options;
        options.dataFolder = CHEF_DATA_DIR;
        backend = std::make_unique<SdlBackend>(options);
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        app = std::make_unique<Application>(*backend, store, settings);
        app->LoadScene("Game");
        app->RunFrames(3);
        if (CountFloors() < 4) FillWithPanels(*app->scene());
        app->RunFrames(2);
    }

    int CountFloors() const {
        auto* scroll = app->scene()->FindObjectOfType<ScrollView>();
        return scroll && scroll->content ? scroll->content->childCount() : 0;
    }

    MemoryPreferenceStore store;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Application> app;
};

// The drawn game, or null with the benchmark skipped saying why it could not start.
std::unique_ptr<DrawnGame> StartGame(benchmark::State& state) {
    try {
        return std::make_unique<DrawnGame>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void DrawGameScene(benchmark::State& state, bool textCache) {
    std::unique_ptr<DrawnGame> started = StartGame(state);
    if (!started) return;
    DrawnGame& game = *started;
    game.backend->renderer().texts().enabled = textCache;
    Scene& scene = *game.app->scene();
    for (auto _ : state) game.backend->Draw(scene);
    const auto& drawn = game.backend->renderer().lastFrame();
    state.counters["images"] = drawn.images;
    state.counters["labels"] = drawn.labels;
    state.counters["parts"] = drawn.parts;
    state.counters["rows"] = game.CountFloors();
}

// The game's frame and bare loops in turn, frame by frame, so that all see the same machine.
// The yardstick is the exact replay: every draw of the game's frame as the game asked for it
// (its clear, opaque and see-through fills, its sprites, the skeletons' parts and its labels)
// over the same pixels at the same sizes, written where the game writes opaque pixels and
// blended only where the game's are see-through, nothing stretched, turned parts through the
// same corners, every picture in the screen's own format; `ratio` is the game's time over it.
// Two older yardsticks are printed beside it, named for what they are: `ratio_no_opaque_fills`
// over the same replay with the game's opaque fills left to a clear of the screen, and
// `ratio_fixed_sprites` over as many 64 x 64 sprites and 160 x 36 texts as the game drew over
// a cleared screen, all blended, whatever their real sizes were.
void DrawGameSceneAgainstBareSdl(benchmark::State& state, bool shortcuts) {
    std::unique_ptr<DrawnGame> started = StartGame(state);
    if (!started) return;
    DrawnGame& game = *started;
    Scene& scene = *game.app->scene();
    std::vector<SdlRenderer::Drawn> frame;
    game.backend->renderer().shortcuts = shortcuts;
    game.backend->renderer().recording = &frame;
    game.backend->Draw(scene);
    game.backend->renderer().recording = nullptr;
    const auto& drawn = game.backend->renderer().lastFrame();
    int sprites = drawn.images + drawn.parts, texts = drawn.labels;
    BareSdl::Window bare(540, 960);
    if (!bare) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // Every step of the frame, the clear among them when the game cleared.
    std::vector<BareSdl::Replay::Step> steps, withoutOpaqueFills(1);
    withoutOpaqueFills[0].area = {0, 0, 540, 960};
    for (const SdlRenderer::Drawn& d : frame) {
        BareSdl::Replay::Step s;
        s.kind = static_cast<BareSdl::Replay::Step::Kind>(d.kind);
        s.area = d.area;
        s.translucent = d.translucent;
        s.width = d.width;
        s.height = d.height;
        std::copy(d.corners, d.corners + 4, s.corners);
        steps.push_back(s);
        if (!(d.kind == SdlRenderer::Drawn::Fill && !d.translucent)) withoutOpaqueFills.push_back(s);
    }
    BareSdl::Replay replay(bare.renderer, steps);
    BareSdl::Replay oldReplay(bare.renderer, withoutOpaqueFills);
    // CHEF_DUMP_FRAME=1 lists the frame's steps on standard error: kind (0 fill, 1 copy, 2 shape),
    // T(ranslucent) or O(paque), where, and the picture's own size.
    if (std::getenv("CHEF_DUMP_FRAME"))
        for (const auto& d : frame)
            std::fprintf(stderr, "%d %s %d,%d %dx%d tex %dx%d\n", d.kind, d.translucent ? "T" : "O", d.area.x, d.area.y,
                         d.area.w, d.area.h, d.width, d.height);

    std::vector<SDL_Texture*> pictures, words;
    for (Uint32 i = 0; i < 8; ++i) pictures.push_back(BareSdl::Picture(bare.renderer, 64, 64, i));
    for (Uint32 i = 0; i < 8; ++i) words.push_back(BareSdl::Picture(bare.renderer, 160, 36, 100 + i));
    auto fixedFrame = [&] {
        SDL_SetRenderDrawColor(bare.renderer, 250, 240, 220, 255);
        SDL_RenderClear(bare.renderer);
        for (int i = 0; i < sprites; ++i) {
            SDL_Rect at{(i * 37) % (540 - 64), (i * 53) % (960 - 64), 64, 64};
            SDL_RenderCopy(bare.renderer, pictures[i % pictures.size()], nullptr, &at);
        }
        for (int i = 0; i < texts; ++i) {
            SDL_Rect at{(i * 41) % (540 - 160), (i * 67) % (960 - 36), 160, 36};
            SDL_RenderCopy(bare.renderer, words[i % words.size()], nullptr, &at);
        }
        SDL_RenderPresent(bare.renderer);
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{}, bareTime{}, fixedTime{}, oldTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        game.backend->Draw(scene);
        auto t1 = Clock::now();
        replay.Frame();
        auto t2 = Clock::now();
        fixedFrame();
        auto t3 = Clock::now();
        oldReplay.Frame();
        auto t4 = Clock::now();
        gameTime += t1 - t0;
        bareTime += t2 - t1;
        fixedTime += t3 - t2;
        oldTime += t4 - t3;
    }
    for (auto* t : pictures) SDL_DestroyTexture(t);
    for (auto* t : words) SDL_DestroyTexture(t);
    double frames = static_cast<double>(state.iterations());
    auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / frames; };
    state.counters["game_ms"] = ms(gameTime);
    state.counters["bare_ms"] = ms(bareTime);
    state.counters["fixed_ms"] = ms(fixedTime);
    state.counters["ratio"] = static_cast<double>(gameTime.count()) / static_cast<double>(bareTime.count());
    state.counters["ratio_no_opaque_fills"] = static_cast<double>(gameTime.count()) / static_cast<double>(oldTime.count());
    state.counters["ratio_fixed_sprites"] = static_cast<double>(gameTime.count()) / static_cast<double>(fixedTime.count());
    state.counters["sprites"] = sprites;
    state.counters["texts"] = texts;
    state.counters["steps"] = static_cast<double>(steps.size());
    // Screens' worth of pixels: 540 x 960 each.
    constexpr double screen = 540.0 * 960.0;
    state.counters["written_screens"] = static_cast<double>(replay.Written()) / screen;
    state.counters["blended_screens"] = static_cast<double>(replay.Blended()) / screen;
    double gameWritten = 0, gameBlended = 0;
    for (const SdlRenderer::Drawn& d : frame) (d.translucent ? gameBlended : gameWritten) += double(d.area.w) * d.area.h;
    state.counters["game_written_screens"] = gameWritten / screen;   // before what is hidden is left out
    state.counters["game_blended_screens"] = gameBlended / screen;
    state.counters["covered"] = drawn.covered;
    state.counters["trimmed"] = drawn.trimmed;
    state.counters["split"] = drawn.split;
    state.counters["fixed_screens"] = (screen + sprites * 64.0 * 64 + texts * 160.0 * 36) / screen;
}

}  // namespace

BENCHMARK_CAPTURE(DrawGameSceneAgainstBareSdl, shortcuts_on, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The same with the renderer's shortcuts off: every picture blended and everything drawn
// whole, hidden or not, as the renderer drew before it had them.
BENCHMARK_CAPTURE(DrawGameSceneAgainstBareSdl, shortcuts_off, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The scenery that moves: the diner's and the elevator hall's decorations and each floor's plant.
std::vector<GameObject*> Scenery(Scene& scene) {
    std::vector<GameObject*> found;
    for (const char* path : {"Canvas/SafeArea/World/Restaurant/Decor", "Canvas/SafeArea/World/Column/Content/Elevator/Prep"})
        if (GameObject* o = scene.Find(path)) found.push_back(o);
    if (auto* scroll = scene.FindObjectOfType<ScrollView>(); scroll && scroll->content)
        for (int i = 0; i < scroll->content->childCount(); ++i)
            if (GameObject* plant = scroll->content->GetChild(i)->Find("Plant")) found.push_back(plant);
    return found;
}

// The banner and the scenery up, then both down, each frame drawn after game time moved on
// a frame (so every figure is posed afresh), in turn; the ratio is the cost of the ads and
// the decorations on a frame.
void DrawWithBannerAndScenery(benchmark::State& state) {
    AdSettings ads;
    ads.loadDelay = 0.05;
    Ads::OverrideSettings(&ads);
    std::unique_ptr<DrawnGame> started;
    try {
        started = std::make_unique<DrawnGame>();
    } catch (const std::exception& e) {
        Ads::OverrideSettings(nullptr);
        state.SkipWithError(e.what());
        return;
    }
    DrawnGame& game = *started;
    auto bannerUp = [] { return AdsControl::Instance() && AdsControl::Instance()->bannerView && AdsControl::Instance()->bannerView->IsShown(); };
    Ads::WaitForInitialization();
    for (int frame = 0; frame < 120 && !bannerUp(); ++frame) game.app->RunFrames(1);
    if (!bannerUp()) {
        Ads::OverrideSettings(nullptr);
        state.SkipWithError("the banner never came up");
        return;
    }
    Scene& scene = *game.app->scene();
    std::vector<GameObject*> scenery = Scenery(scene);
    auto setUp = [&](bool up) {
        for (GameObject* o : scenery) o->SetActive(up);
        if (up) AdsControl::Instance()->ShowBannerAd();
        else AdsControl::Instance()->HideBannerAd();
        scene.Frame(1.0f / 60);   // the layout gives the strip back or takes it
    };
    // Both looks once, so the pictures of each are in the caches before timing.
    setUp(true);
    game.backend->Draw(scene);
    setUp(false);
    game.backend->Draw(scene);

    using Clock = std::chrono::steady_clock;
    Clock::duration with{}, without{};
    int drawn = 0;
    for (auto _ : state) {
        for (bool up : {true, false}) {
            setUp(up);
            auto start = Clock::now();
            game.backend->Draw(scene);
            (up ? with : without) += Clock::now() - start;
        }
        ++drawn;
    }
    double withMs = std::chrono::duration<double, std::milli>(with).count() / drawn;
    double withoutMs = std::chrono::duration<double, std::milli>(without).count() / drawn;
    state.counters["with_ms"] = withMs;
    state.counters["without_ms"] = withoutMs;
    state.counters["ratio"] = withMs / withoutMs;
    state.counters["figures"] = static_cast<double>(scenery.size());
    Ads::OverrideSettings(nullptr);
}

BENCHMARK_CAPTURE(DrawGameScene, text_cached, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DrawGameScene, text_uncached, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawWithBannerAndScenery)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
