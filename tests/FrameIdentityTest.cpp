// Frames of the game scene drawn offscreen at 540x960 with a fixed frame time, a fixed clock
// and a fixed random seed, so that the same build draws the same pixels every run: a column
// of twelve floors at rest, with its figures walking, scrolled half way down and with a panel
// open over it, and a new game on a notched phone. For checking that a change to the drawing
// leaves what is seen alone: run it once before the change into one folder and once after
// with CHEF_SHOTS_BEFORE naming the first; every frame is compared pixel by pixel and the
// test fails when a pixel differs. A test that runs every time draws the same frame with
// the renderer's shortcuts and without them, and compares the two.
//   CHEF_SHOTS=/tmp/before chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='FrameIdentity*'
//   CHEF_SHOTS=/tmp/after CHEF_SHOTS_BEFORE=/tmp/before chefstack_tests ... (same filter)
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/ads/Ads.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

namespace {

// The desktop window, every frame a sixtieth of a second of game time however long it took.
class SteadyBackend : public SdlBackend {
public:
    using SdlBackend::SdlBackend;
    float NextFrameTime() override { return 1.0f / 60; }
};

// Pixels of two pictures that differ (every pixel when the sizes do); -1 when one is missing.
long long DifferingPixels(const std::string& a, const std::string& b) {
    SDL_Surface* loadedA = IMG_Load(a.c_str());
    SDL_Surface* loadedB = IMG_Load(b.c_str());
    SDL_Surface* pa = loadedA ? SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_Surface* pb = loadedB ? SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    long long differing = -1;
    if (pa && pb) {
        if (pa->w != pb->w || pa->h != pb->h) {
            differing = static_cast<long long>(pa->w) * pa->h;
        } else {
            differing = 0;
            for (int y = 0; y < pa->h; ++y) {
                auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pa->pixels) + y * pa->pitch);
                auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pb->pixels) + y * pb->pitch);
                for (int x = 0; x < pa->w; ++x) differing += ra[x] != rb[x];
            }
        }
    }
    for (SDL_Surface* s : {loadedA, loadedB, pa, pb})
        if (s) SDL_FreeSurface(s);
    return differing;
}

class FrameIdentity : public ::testing::Test {
protected:
    void Open(int floors, bool notch, int width = 540, int height = 960) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        GameRegistry::RegisterAll();
        Clock::Set(GameFixture::StartMoment());
        Random::Seed(1);
        const Configuration& config = *TuningAsset::Load("config.json");
        if (floors > 0) {
            Database saved(config);
            for (int i = static_cast<int>(saved.current().kitchen.size()); i < floors; ++i) {
                KitchenData floor;
                floor.level = 1 + i * 5;
                floor.floor = i;
                floor.cash = 100.0 * i;
                saved.current().kitchen.push_back(floor);
            }
            store.SetString(config.general.dataName, JsonIO::ToText(saved));
        }
        SdlBackend::Options options;
        options.width = width;
        options.height = height;
        options.simulateNotch = notch;
        options.dataFolder = CHEF_DATA_DIR;
        backend = std::make_unique<SteadyBackend>(options);
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = GameFixture::TempFolder();
        app = std::make_unique<Application>(*backend, store, settings);
        app->LoadScene("Game");
        Ads::WaitForInitialization();
        app->RunFrames(3);
    }
    void TearDown() override {
        app.reset();
        backend.reset();
        Clock::UseSystemClock();
    }
    // The window as it is now, saved under `name` and compared with the frame before the change.
    void Shot(const std::string& name) {
        std::string path = GameFixture::ShotPath("frame_" + name + ".png");
        ASSERT_TRUE(backend->CaptureScreenshot(path)) << path;
        const char* before = std::getenv("CHEF_SHOTS_BEFORE");
        if (!before) return;
        long long differing = DifferingPixels(std::string(before) + "/frame_" + name + ".png", path);
        std::printf("    %lld pixels differ\n", differing);
        EXPECT_EQ(differing, 0) << name;
    }
    void Tap(const std::string& path) {
        GameObject* object = app->scene()->Find(path);
        ASSERT_NE(object, nullptr) << path;
        Finger::TapMiddle(*app, *object);
    }

    MemoryPreferenceStore store;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Application> app;
};

TEST_F(FrameIdentity, DISABLED_TwelveFloors) {
    Open(12, false);
    app->RunFrames(2);
    Shot("twelve_at_rest");
    // Everyone at work: chefs, the elevator and the waiters move and turn.
    for (const std::string& path : {FloorPath(0) + "/CookButton", FloorPath(1) + "/CookButton", elevatorPath + "/SendButton", restaurantPath + "/ServeButton"})
        if (app->scene()->Find(path)) Tap(path);
    app->RunFrames(150);
    Shot("twelve_at_work");
    GameObject* view = app->scene()->Find(column);
    ASSERT_NE(view, nullptr);
    CanvasRect box = view->WorldRect();
    for (int turn = 0; turn < 6; ++turn) {
        app->Scroll({box.x + box.width / 2, box.y + box.height / 2}, -0.5f);
        app->RunFrames(1);
    }
    app->RunFrames(30);
    Shot("twelve_scrolled");
    Tap(settingsButton);
    app->RunFrames(40);
    Shot("twelve_settings_open");
}

// Opaque pictures written without blending, and fills and pictures hidden by later opaque
// ones left out or cut to what shows: the same pixels as drawing everything whole and blended.
class FrameShortcuts : public FrameIdentity, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FrameShortcuts, LeavingOutWhatIsHiddenChangesNoPixel) {
    // At 540x960 most boxes land on whole pixels; at 720x1280 most do not, and are stretched.
    Open(12, false, GetParam().first, GetParam().second);
    for (const std::string& path : {FloorPath(0) + "/CookButton", elevatorPath + "/SendButton", restaurantPath + "/ServeButton"})
        if (app->scene()->Find(path)) Tap(path);
    app->RunFrames(90);
    std::string folder = GameFixture::TempFolder();
    auto& drawing = backend->renderer();
    ASSERT_TRUE(backend->CaptureScreenshot(folder + "frame_shortcuts.png"));
    int trimmed = drawing.lastFrame().trimmed;
    std::printf("  %dx%d: %d fills trimmed, %d hidden, %d boxes split, %d restretched\n", GetParam().first,
                GetParam().second, trimmed, drawing.lastFrame().covered, drawing.lastFrame().split,
                drawing.lastFrame().restretched);
    drawing.shortcuts = false;
    ASSERT_TRUE(backend->CaptureScreenshot(folder + "frame_whole.png"));
    drawing.shortcuts = true;
    EXPECT_GT(trimmed, 0) << "the background under the floors was drawn whole";
    EXPECT_EQ(drawing.lastFrame().trimmed, 0);
    EXPECT_EQ(DifferingPixels(folder + "frame_shortcuts.png", folder + "frame_whole.png"), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FrameShortcuts, ::testing::Values(std::pair{540, 960}, std::pair{720, 1280}));

// The loading screen's round glow and its progress bar, whose corners meet, are drawn as solid
// bands with only their soft sides blended: the same pixels as the pictures blended whole.
TEST_P(FrameShortcuts, RoundBoxesCutInBandsChangeNoPixel) {
    Open(0, false, GetParam().first, GetParam().second);
    app->LoadScene("Loading");
    app->RunFrames(2);
    ASSERT_EQ(app->scene()->name, "Loading");
    std::string folder = GameFixture::TempFolder();
    auto& drawing = backend->renderer();
    ASSERT_TRUE(backend->CaptureScreenshot(folder + "loading_shortcuts.png"));
    int split = drawing.lastFrame().split;
    drawing.shortcuts = false;
    ASSERT_TRUE(backend->CaptureScreenshot(folder + "loading_whole.png"));
    drawing.shortcuts = true;
    EXPECT_GE(split, 2) << "the glow and the bar were blended whole";
    EXPECT_EQ(DifferingPixels(folder + "loading_shortcuts.png", folder + "loading_whole.png"), 0);
}

TEST_F(FrameIdentity, DISABLED_NewGameOnANotchedPhone) {
    Open(0, true);
    app->RunFrames(60);
    Shot("new_game_notch");
}

}  // namespace
