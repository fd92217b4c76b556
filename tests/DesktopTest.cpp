// The game in its desktop window, drawn without a display: the offscreen video driver,
// the software renderer and the dummy sound device. The player's presses go in as SDL
// events and what is on screen comes back as a PNG file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "Assets/Scripts/Configuration.h"
#include "app/DesktopGame.h"
#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/FitInside.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
#include "platform/Time.h"
#include "platform/ads/Ads.h"
#include "platform/RichText.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/LogCapture.h"
#include "tests/ScenePaths.h"

#if defined(__SANITIZE_ADDRESS__)
#define CHEF_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHEF_LEAK_CHECKED 1
#endif
#endif
#if CHEF_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

using namespace ScenePaths;

namespace {

void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The window's pixels stay in memory: no GL library is loaded to show them.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// A picture read back from a PNG file, as 0xAARRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<Uint32> pixels;
    Uint32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    static Picture Load(const std::string& path) {
        Picture p;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return p;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return p;
        p.width = argb->w;
        p.height = argb->h;
        for (int y = 0; y < argb->h; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            p.pixels.insert(p.pixels.end(), row, row + argb->w);
        }
        SDL_FreeSurface(argb);
        return p;
    }
};

// Remembers the keys of each frame, as the game's components see them.
class KeyProbe : public Component {
public:
    KeyProbe() { wantsUpdate = true; }
    std::vector<Key> seen;
    void Update() override {
        for (Key k : {Key::S, Key::Escape, Key::Space, Key::Back})
            if (Input::GetKeyDown(k)) seen.push_back(k);
    }
};

class DesktopPlay : public ::testing::Test {
protected:
    // A window of 540 x 960 points: the reference canvas at scale 0.5, filling it.
    static constexpr int windowWidth = 540, windowHeight = 960;
    static constexpr float scale = 0.5f, barWidth = 0;

    // `floors` > 0: a saved restaurant with that many kitchen floors.
    void Open(bool notch = false, int floors = 0, int width = windowWidth, int height = windowHeight) {
        UseOffscreenDrivers();
        GameRegistry::RegisterAll();
        if (floors > 0) {
            const Configuration& config = *TuningAsset::Load("config.json");
            Database saved(config);
            for (int i = static_cast<int>(saved.current().kitchen.size()); i < floors; ++i) {
                KitchenData floor;
                floor.level = 1;
                floor.floor = i;
                saved.current().kitchen.push_back(floor);
            }
            store.SetString(config.general.dataName, JsonIO::ToText(saved));
        }
        SdlBackend::Options options;
        options.width = width;
        options.height = height;
        options.simulateNotch = notch;
        options.dataFolder = CHEF_DATA_DIR;
        backend = std::make_unique<SdlBackend>(options);
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = folder.string();
        app = std::make_unique<Application>(*backend, store, settings);
        app->LoadScene("Game");
        Ads::WaitForInitialization();   // the SDK's start-up reaches the first frame, as in GameFixture
    }

    void SetUp() override {
        // Per process too: other runs of the suite may share the machine's temporary folder.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("desktop_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        app.reset();
        backend.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    Picture Screenshot(const std::string& name) {
        std::string path = (folder / name).string();
        EXPECT_TRUE(backend->CaptureScreenshot(path));
        return Picture::Load(path);
    }

    // Where a canvas rectangle lands in the window, worked out from the window size alone.
    static SDL_Rect OnScreen(CanvasRect r) {
        return {static_cast<int>(barWidth + r.x * scale), static_cast<int>((Canvas::height - r.y - r.height) * scale),
                static_cast<int>(r.width * scale), static_cast<int>(r.height * scale)};
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Click(Vec2 canvasPoint) {
        Vec2 at = backend->CanvasToWindow(canvasPoint);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        Push(e);
        app->Frame();
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        Push(e);
        app->Frame();
    }
    void Touch(Uint32 type, Vec2 canvasPoint) {
        Vec2 at = backend->CanvasToWindow(canvasPoint);
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = at.x / windowWidth;
        e.tfinger.y = at.y / windowHeight;
        Push(e);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(backend->window());
        Push(e);
        app->Frame();
    }

    // A control the player can press now: in view, on top, interactable; the bottom bar's first.
    Button* PressableButton() {
        std::vector<Button*> buttons;
        if (GameObject* bar = app->scene()->Find(bottomBar)) bar->GetComponentsInChildren(buttons);
        for (auto& root : app->scene()->Roots()) root->GetComponentsInChildren(buttons);
        for (Button* b : buttons) {
            CanvasRect r = b->gameObject().WorldRect();
            Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
            bool inView = middle.x > 0 && middle.x < Canvas::width && middle.y > 0 && middle.y < Canvas::height;
            if (b->interactable && inView && app->HitTest(middle) == &b->gameObject()) return b;
        }
        return nullptr;
    }

    std::filesystem::path folder;
    MemoryPreferenceStore store;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Application> app;
};

TEST_F(DesktopPlay, PlaysTheGameSceneAndShowsItOnScreen) {
    Open();
    app->RunSeconds(2);
    ASSERT_FALSE(app->quitting());

    if (Button* button = PressableButton()) {
        int clicks = 0;
        button->onClick += [&] { ++clicks; };
        CanvasRect r = button->gameObject().WorldRect();
        Click({r.x + r.width / 2, r.y + r.height / 2});
        EXPECT_EQ(clicks, 1) << "a click on " << button->gameObject().Path() << " did not press it";
        app->RunFrames(10);
    } else {
        std::printf("note: the game scene has no control in view to click yet\n");
    }

    Picture shot = Screenshot("game.png");
    ASSERT_EQ(shot.width, windowWidth);
    ASSERT_EQ(shot.height, windowHeight);
    std::set<Uint32> colours(shot.pixels.begin(), shot.pixels.end());
    EXPECT_GT(colours.size(), 20u) << "the screen is nearly blank";
    // The canvas fills the window to its edges.
    EXPECT_NE(shot.At(2, windowHeight / 2), 0xff000000u);
    EXPECT_NE(shot.At(windowWidth - 3, windowHeight / 2), 0xff000000u);

    // The cash text is drawn inside its rectangle: hiding the label changes those pixels.
    GameObject* cash = app->scene()->Find(cashLabel);
    ASSERT_NE(cash, nullptr);
    ASSERT_FALSE(cash->GetComponent<Label>()->text().empty());
    cash->GetComponent<Label>()->enabled = false;
    Picture without = Screenshot("without_cash.png");
    SDL_Rect r = OnScreen(cash->WorldRect());
    int changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) changed += shot.At(x, y) != without.At(x, y);
    EXPECT_GT(changed, 30) << "no cash text inside " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    int outside = 0;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x)
            if (shot.At(x, y) != without.At(x, y) && (x < r.x - 4 || x > r.x + r.w + 4 || y < r.y - 4 || y > r.y + r.h + 4))
                ++outside;
    EXPECT_EQ(outside, 0) << "the cash label drew outside its rectangle";
}

// The sound device opens only once the first frame is on screen; the music the game
// scene started before that plays as soon as the device opens.
TEST_F(DesktopPlay, MusicAskedForBeforeTheDeviceOpensPlaysOnceItDoes) {
    Open();
    SdlAudio& sound = backend->sdlAudio();
    EXPECT_TRUE(sound.starting());
    EXPECT_FALSE(sound.available());
    EXPECT_EQ(sound.Looping("Music"), "Music");
    app->RunFrames(2);
    sound.OpenNow();
    ASSERT_TRUE(sound.available());
    EXPECT_FALSE(sound.starting());
    EXPECT_EQ(sound.Looping("Music"), "Music");
    // And the game goes on playing with it: a press plays its sound on the open device.
    app->RunSeconds(1);
    if (Button* button = PressableButton()) {
        CanvasRect r = button->gameObject().WorldRect();
        Click({r.x + r.width / 2, r.y + r.height / 2});
    }
    EXPECT_EQ(sound.Looping("Music"), "Music");
}

TEST_F(DesktopPlay, FingersAndTheWheelReachTheGame) {
    Open(false, /*floors*/ 12);
    app->RunFrames(3);
    // The wheel first: the touch below may open a panel over the column.
    // The wheel turned toward the player moves the column of floors up by one step.
    auto* column = app->scene()->FindObjectOfType<ScrollView>();
    ASSERT_NE(column, nullptr);
    ASSERT_GT(column->maxOffset(), column->wheelStep) << "twelve floors should not fit on one screen";
    CanvasRect view = column->gameObject().WorldRect();
    Vec2 at = backend->CanvasToWindow({view.x + view.width / 2, view.y + view.height / 2});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    wheel.wheel.mouseX = static_cast<int>(at.x);
    wheel.wheel.mouseY = static_cast<int>(at.y);
    float before = column->offset();
    Push(wheel);
    app->Frame();
    EXPECT_FLOAT_EQ(column->offset(), before + column->wheelStep);

    Button* button = PressableButton();
    if (!button) GTEST_SKIP() << "the game scene has no control in view to touch yet";
    int presses = 0;
    button->onClick += [&] { ++presses; };
    CanvasRect r = button->gameObject().WorldRect();
    Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    Touch(SDL_FINGERDOWN, middle);
    Touch(SDL_FINGERUP, middle);
    app->Frame();
    EXPECT_EQ(presses, 1) << "a touch on " << button->gameObject().Path() << " did not press it";
}

TEST_F(DesktopPlay, RendersALabelAgainOnlyWhenItChanges) {
    Open();
    app->RunFrames(3);
    Label* cash = app->scene()->Find(cashLabel)->GetComponent<Label>();
    long long before = backend->renderer().texts().renders;
    app->RunFrames(5);
    EXPECT_EQ(backend->renderer().texts().renders, before) << "unchanged labels were rendered again";
    cash->SetText(cash->text() + "1");
    app->RunFrames(5);
    EXPECT_EQ(backend->renderer().texts().renders, before + 1);
    // The window's scale changes every text's pixel size.
    SDL_SetWindowSize(backend->window(), windowWidth * 2, windowHeight * 2);
    app->RunFrames(2);
    EXPECT_GT(backend->renderer().texts().renders, before + 1);
}

TEST_F(DesktopPlay, PicturesAreHeldOnceAndTheSceneBeforesGoWithIt) {
    Open();
    app->RunFrames(4);
    SpriteCache& sprites = backend->renderer().sprites();
    // The restaurant's front holds still: drawn at its exact size, with no rounded-up copy
    // left from its first frame.
    EXPECT_EQ(sprites.Held("restaurant_front"), 1);
    // Another scene in its place: the game scene's pictures are given back by its first frame.
    app->LoadScene("Loading");
    app->Frame();
    EXPECT_EQ(sprites.Held("restaurant_front"), 0);
    EXPECT_GT(sprites.count(), 0u) << "the loading screen drew no picture";
}

TEST_F(DesktopPlay, WindowEventsPauseResumeAndCloseTheGame) {
    Open();
    app->RunFrames(2);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(app->inBackground());
    long long frames = Time::frameCount;
    app->Frame();
    EXPECT_EQ(Time::frameCount, frames) << "the game ran in the background";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(app->inBackground());
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(app->inBackground());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(app->inBackground());
    WindowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_TRUE(app->inBackground());
    WindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_FALSE(app->inBackground()) << "a window shown again stayed paused";

    // Keys reach the game once per press, however long they are held.
    auto* probe = app->scene()->CreateObject("KeyProbe")->AddComponent<KeyProbe>();
    app->Frame();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    key.key.repeat = 1;
    Push(key);
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_AC_BACK;
    Push(key);
    app->RunFrames(2);
    EXPECT_EQ(probe->seen, (std::vector<Key>{Key::Escape, Key::Back}));

    // S saves what is on screen into the game's writable folder.
    key.key.keysym.sym = SDLK_s;
    Push(key);
    app->RunFrames(2);
    Picture shot = Picture::Load((folder / "Screenshot_1.png").string());
    EXPECT_EQ(shot.width, windowWidth);
    EXPECT_EQ(shot.height, windowHeight);

    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(app->quitting());
}

TEST_F(DesktopPlay, SimulatedNotchNarrowsTheSafeAreaAndShows) {
    Open(/*notch*/ true);
    CanvasRect safe = backend->SafeArea();
    EXPECT_EQ(safe.y, SdlBackend::notchBottom);
    EXPECT_EQ(safe.height, Canvas::height - SdlBackend::notchTop - SdlBackend::notchBottom);
    EXPECT_EQ(safe.width, Canvas::width);
    app->RunFrames(3);
    // The game's interface keeps clear of the cut-outs (and of the banner's strip, kept
    // free from the start, above the home bar).
    CanvasRect fitted = app->scene()->Find(safeArea)->WorldRect();
    EXPECT_FLOAT_EQ(fitted.y + fitted.height, safe.y + safe.height);
    EXPECT_GE(fitted.y, safe.y);
    CanvasRect bannerSlot = app->scene()->Find("Canvas/BannerSlot")->WorldRect();
    EXPECT_FLOAT_EQ(bannerSlot.y, safe.y);
    EXPECT_FLOAT_EQ(bannerSlot.height, safe.height);
    Picture shot = Screenshot("notch.png");
    ASSERT_EQ(shot.width, windowWidth);
    // Dark in the middle of the notch, the canvas' own colours beside it.
    Uint32 notch = shot.At(windowWidth / 2, 10);
    EXPECT_LT((notch >> 16) & 255, 40u);
    EXPECT_NE(shot.At(windowWidth / 2 + 160, 10), notch);
}

// With nothing but the offscreen video driver chosen, SDL picks its own renderer and, while
// making it, hides and shows the window once: the game must still run and draw.
TEST(DesktopWindow, OffscreenDriverWithItsDefaultsRunsAndDraws) {
#if CHEF_LEAK_CHECKED
    // The system's GL driver, which SDL loads for its default renderer, keeps some memory
    // until the process ends; what it allocates here is not the game's to answer for.
    __lsan::ScopedDisabler driverAllocations;
#endif
    // The variables as they were come back however the test ends.
    struct Restore {
        struct Saved {
            const char* name;
            std::optional<std::string> value;
        } saved[4] = {{"SDL_VIDEODRIVER", {}}, {"SDL_RENDER_DRIVER", {}}, {"SDL_FRAMEBUFFER_ACCELERATION", {}}, {"SDL_AUDIODRIVER", {}}};
        Restore() {
            for (auto& s : saved)
                if (const char* v = std::getenv(s.name)) s.value = v;
        }
        ~Restore() {
            for (auto& s : saved) {
                if (s.value) setenv(s.name, s.value->c_str(), 1);
                else unsetenv(s.name);
            }
        }
    } restore;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    setenv("SDL_AUDIODRIVER", "dummy", 1);   // sound has no part in this
    {
        GameRegistry::RegisterAll();
        SdlBackend::Options options;
        options.dataFolder = CHEF_DATA_DIR;
        std::unique_ptr<SdlBackend> backend;
        try {
            backend = std::make_unique<SdlBackend>(options);
        } catch (const SdlBackend::DisplayError& e) {
            GTEST_SKIP() << "no offscreen renderer here: " << e.what();
        }
        MemoryPreferenceStore store;
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = ::testing::TempDir();
        Application app(*backend, store, settings);
        app.LoadScene("Game");
        Time::targetFrameRate = 0;
        long long before = Time::frameCount;
        app.RunFrames(5);
        EXPECT_FALSE(app.inBackground());
        EXPECT_EQ(Time::frameCount - before, 5) << "the game stood still";
        EXPECT_GT(backend->renderer().lastFrame().images, 0) << "no frame was drawn";
    }
}

// Without a display: a driver that cannot start, or none asked for and no display at all
// (SDL would otherwise fall back to drawing offscreen, where nobody sees the game).
// Without a sound device the game plays silently and says so in one line; what it asks of the
// sound meanwhile and afterwards is quietly ignored.
TEST(DesktopSound, WithoutASoundDeviceTheGamePlaysSilently) {
    UseOffscreenDrivers();
    setenv("SDL_AUDIODRIVER", "chefstack-no-such-driver", 1);
    LogCapture log;
    {
        SdlAudio sound(CHEF_DATA_DIR "/audio");
        sound.PlayLoop("Music", "Music");
        sound.SetMuted("Sound", true);
        sound.Update();
        sound.OpenNow();
        EXPECT_FALSE(sound.starting());
        EXPECT_FALSE(sound.available());
        EXPECT_EQ(sound.Looping("Music"), "");
        sound.PlayLoop("Music", "Music");
        sound.PlayOnce("Sound", "Cash", 1);
        sound.Stop("Music");
        sound.Update();
        EXPECT_EQ(sound.Looping("Music"), "");
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(log.Count("warning"), 1) << log.All();
    EXPECT_TRUE(log.Has("no sound: ")) << log.All();
    EXPECT_TRUE(log.Has("the game plays silently")) << log.All();
}

// Loops asked for before the device opens start when it opens, stopped ones do not; a muted
// channel keeps its loop silently. The clips are converted to the device's rate, and SDL's
// own mixing of a pile-up of the shipped cues comes out under full scale.
TEST(DesktopSound, LoopsAskedForBeforeTheDeviceOpensStartWhenItDoes) {
    UseOffscreenDrivers();
    LogCapture log;
    SdlAudio sound(CHEF_DATA_DIR "/audio");
    sound.PlayLoop("Music", "Music");
    sound.PlayLoop("Ambience", "Cash");
    sound.Stop("Ambience");
    sound.SetMuted("Music", true);
    sound.PlayOnce("Sound", "Cash", 1);   // not played: no device yet
    EXPECT_TRUE(sound.starting());
    sound.Update();   // opens the device; the music is decoded beside the game
    ASSERT_TRUE(sound.available()) << log.All();
    EXPECT_EQ(sound.Looping("Music"), "Music");
    sound.OpenNow();   // waits for it
    EXPECT_FALSE(sound.starting());
    EXPECT_EQ(sound.Looping("Music"), "Music");
    EXPECT_EQ(sound.Looping("Ambience"), "");
    EXPECT_TRUE(sound.IsMuted("Music"));
    sound.PlayOnce("Sound", "Cash", 1);
    sound.SetMuted("Music", false);
    EXPECT_EQ(sound.Looping("Music"), "Music");

    bool mixed = false;
    sound.WithMixer([&](SoundMixer& mixer) {
        mixed = true;
        EXPECT_EQ(mixer.Looping("Music"), "Music");
        SoundMixer::ClipPointer tap = mixer.Load("Tap");
        ASSERT_NE(tap, nullptr);
        // The clip is 22050 Hz on disk: at the device's rate it lasts as long.
        double seconds = static_cast<double>(tap->frames()) / mixer.rate();
        EXPECT_NEAR(seconds, (4012.0 - 44) / 2 / 22050, 0.01);
        for (const char* cue : {"BarrierOpen", "Boost", "NewFloor", "Purchased", "Rewarded", "Upgrade"})
            for (int i = 0; i < 3; ++i) mixer.PlayOnce("Sound", cue, 1);
        std::vector<float> out(static_cast<std::size_t>(mixer.rate() * mixer.channels()));
        mixer.ResetPeak();
        mixer.Mix(out.data(), static_cast<std::size_t>(mixer.rate()));
        EXPECT_GT(mixer.peakBeforeLimiter(), 1.0f);
        EXPECT_LE(mixer.peak(), SoundMixer::ceiling);
    });
    EXPECT_TRUE(mixed);
    EXPECT_EQ(log.Count("warning"), 0) << log.All();
}

// The desktop game shows the loading screen's first frame without waiting for the game
// scene, and reads the game scene straight after it: a broken one stops the game there,
// before a second frame, naming the file, with nothing saved.
TEST(DesktopStart, ABrokenGameSceneStopsTheGameRightAfterTheFirstFrame) {
    namespace fs = std::filesystem;
    UseOffscreenDrivers();
    GameRegistry::RegisterAll();
    fs::path root = fs::path(::testing::TempDir()) / ("desktop_start_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data" / "scenes");
    for (const auto& entry : fs::directory_iterator(CHEF_DATA_DIR))
        if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), root / "data" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(CHEF_DATA_DIR) / "scenes"))
        if (entry.path().filename() != "Game.json")
            fs::create_symlink(entry.path(), root / "data" / "scenes" / entry.path().filename());
    std::ifstream in(fs::path(CHEF_DATA_DIR) / "scenes" / "Game.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto play = [&](const std::string& gameScene, long long frames, int& shown) {
        std::ofstream(root / "data" / "scenes" / "Game.json", std::ios::binary | std::ios::trunc) << gameScene;
        CommandLine options;
        options.dataFolder = (root / "data").string();
        options.storeFolder = (root / "store").string();
        fs::create_directories(options.storeFolder);
        DesktopGame game(options);
        shown = 0;
        game.onFrameShown = [&] { ++shown; };
        return game.Run(frames);
    };

    std::string broken = text;
    std::size_t objects = broken.find("\"objects\": [");
    ASSERT_NE(objects, std::string::npos);
    broken.insert(objects + 12, R"( { "name": "Stray", "components": [ { "type": "NoSuchPart" } ] },)");
    int shown = 0;
    ::testing::internal::CaptureStderr();
    int status = play(broken, 30, shown);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << said;
    EXPECT_EQ(shown, 1);
    EXPECT_NE(said.find("Game.json"), std::string::npos) << said;
    EXPECT_NE(said.find("unknown component type 'NoSuchPart'"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(root / "store" / "prefs.json"));

    EXPECT_EQ(play(text, 3, shown), 0);
    EXPECT_EQ(shown, 3);
    fs::remove_all(root);
}

TEST(DesktopWindow, WithoutADisplayTheErrorSaysWhy) {
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::pair<std::string, const char*>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.emplace_back(value ? value : "", value ? name : nullptr);
    }
    for (const char* driver : {"no-such-display", ""}) {
        SCOPED_TRACE(driver);
        if (*driver) setenv("SDL_VIDEODRIVER", driver, 1);
        else unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        SdlBackend::Options options;
        options.dataFolder = CHEF_DATA_DIR;
        try {
            SdlBackend backend(options);
            ADD_FAILURE() << "a window opened without a display";
        } catch (const SdlBackend::DisplayError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].second) setenv(names[i], saved[i].first.c_str(), 1);
        else unsetenv(names[i]);
    }
}

TEST(RichTextTags, SplitTextIntoColouredRuns) {
    using Run = RichText::Run;
    Color blue{0, 181 / 255.0f, 1, 1};
    struct Case {
        std::string text;
        std::vector<Run> runs;
    } cases[] = {
        {"plain", {{"plain", false, {}}}},
        {"Got <color=#00B5FFFF>500</color> cash", {{"Got ", false, {}}, {"500", true, blue}, {" cash", false, {}}}},
        {"<color=#FF0000>a<color=#00B5FFFF>b</color>c</color>d",
         {{"a", true, {1, 0, 0, 1}}, {"b", true, blue}, {"c", true, {1, 0, 0, 1}}, {"d", false, {}}}},
        {"<color=#00B5FFFF>open to the end", {{"open to the end", true, blue}}},
        {"<color=#XYZ>odd</color> < 3", {{"<color=#XYZ>odd</color> < 3", false, {}}}},
        {"", {}},
    };
    for (auto& c : cases) EXPECT_EQ(RichText::Parse(c.text), c.runs) << c.text;
}

}  // namespace

// A window of any portrait shape from the tall phone's 9:21 to the tablet's 3:4 is filled to
// its edges: the bars keep to the top and bottom, the kitchen column takes the room, and
// every panel fits whole. Beyond those shapes (a landscape window, a strip) the nearest canvas
// is shown with bars.
TEST_F(DesktopPlay, WindowsOfEveryPortraitShapeAreFilled) {
    struct Shape {
        int width, height;
        bool filled;
    } shapes[] = {{540, 960, true}, {360, 840, true}, {390, 844, true}, {360, 740, true}, {410, 820, true}, {600, 800, true},
                  {300, 900, false}, {800, 450, false}};
    float referenceColumn = 0;   // the column's height on the 9:16 canvas, the first shape
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        app.reset();
        backend.reset();
        Open(false, 0, s.width, s.height);
        app->RunFrames(3);
        Vec2 canvas = backend->CanvasSize();
        EXPECT_EQ(canvas.x, Canvas::width);
        EXPECT_NEAR(canvas.y, Canvas::SizeFor(static_cast<float>(s.width), static_cast<float>(s.height)).y, 0.01);
        EXPECT_EQ(app->scene()->Find("Canvas")->RectSize(), canvas);
        CanvasRect top = app->scene()->Find(topBar)->WorldRect();
        CanvasRect bottom = app->scene()->Find(bottomBar)->WorldRect();
        CanvasRect column = app->scene()->Find(world + "/Column")->WorldRect();
        EXPECT_FLOAT_EQ(top.y + top.height, canvas.y);
        EXPECT_FLOAT_EQ(bottom.y, 150);   // right above the banner's strip
        EXPECT_GE(column.y, bottom.y + bottom.height - 1);
        if (referenceColumn == 0) referenceColumn = column.height;
        EXPECT_FLOAT_EQ(column.height, referenceColumn + canvas.y - Canvas::height) << "the column takes what the shape gives";
        std::vector<FitInside*> panels;
        app->scene()->Find("Canvas/Popups")->GetComponentsInChildren(panels, true);
        EXPECT_GE(panels.size(), 10u);
        for (FitInside* panel : panels) {
            panel->Fit();   // as when it opens
            CanvasRect r = panel->gameObject().WorldRect();
            EXPECT_TRUE(r.y >= 0 && r.y + r.height <= canvas.y && r.x >= 0 && r.x + r.width <= canvas.x)
                << panel->gameObject().Path() << " does not fit the canvas";
        }
        Picture shot = Screenshot("shape.png");
        ASSERT_EQ(shot.width, s.width);
        bool black = shot.At(1, s.height / 2) == 0xff000000u && shot.At(s.width - 2, s.height / 2) == 0xff000000u;
        black = black || (shot.At(s.width / 2, 1) == 0xff000000u && shot.At(s.width / 2, s.height - 2) == 0xff000000u);
        EXPECT_EQ(black, !s.filled) << (s.filled ? "bars in a window the canvas should fill" : "no bars beside the canvas");
    }
}
