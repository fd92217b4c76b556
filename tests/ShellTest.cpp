// The frame around the game: settings and sound, notices and confirmations, the loading
// splash, the rating prompt, the safe area and the screenshot key, played headlessly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "Assets/ScreenshotHandler.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/Loading.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/Rating.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/Input.h"
#include "platform/SceneLoader.h"
#include "tests/GameFixture.h"
#include "tests/LogCapture.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

namespace {

// Only exact clip names that were not looped are counted, so background music stays out. The
// record is read from its start each time, so the tests compare running totals, not what was added
// since the last check.
int CountPlayed(const SilentAudio& audio, const std::string& clip) {
    int count = 0;
    for (auto& p : audio.played)
        if (p.clip == clip && !p.loop) ++count;
    return count;
}

}  // namespace

// ---- sound and settings ----

TEST(Settings, MusicSwitchSurvivesARestart) {
    GameFixture game;
    game.Start();
    EXPECT_EQ(game.backend.sound.Audible("Music"), "Music");
    EXPECT_EQ(game.Text(musicSwitch + "/Status"), "Music: On");

    game.Press(settingsButton);
    ASSERT_TRUE(game.Find(settingsPanel)->activeSelf());
    EXPECT_EQ(CountPlayed(game.backend.sound, "Popup"), 1);
    game.Press(musicSwitch);
    EXPECT_EQ(game.Text(musicSwitch + "/Status"), "Music: Off");
    EXPECT_EQ(game.backend.sound.Audible("Music"), "");
    game.Press(settingsPanel + "/Box/Close");
    EXPECT_FALSE(game.Find(settingsPanel)->activeSelf());
    // The count is still 1 from the opening; a cue on closing would make it 2.
    EXPECT_EQ(CountPlayed(game.backend.sound, "Popup"), 1) << "closing plays nothing";

    // After the restart the label and the audible clip must both come from what was stored. The
    // Sound switch is read too, to show that turning music off leaves the other setting alone.
    game.Restart();
    EXPECT_EQ(game.Text(musicSwitch + "/Status"), "Music: Off");
    EXPECT_EQ(game.backend.sound.Audible("Music"), "");
    EXPECT_EQ(game.Text(soundSwitch + "/Status"), "Sound: On");

    game.Press(settingsButton);
    game.Press(musicSwitch);
    EXPECT_EQ(game.Text(musicSwitch + "/Status"), "Music: On");
    EXPECT_EQ(game.backend.sound.Audible("Music"), "Music");
}

TEST(Settings, SoundSwitchSilencesCues) {
    GameFixture game;
    game.Start();
    SoundManager::Instance()->Play("Upgrade");
    // An unknown cue name must neither break the call nor leave an entry in the backend's record.
    SoundManager::Instance()->Play("NoSuchCue");
    EXPECT_EQ(CountPlayed(game.backend.sound, "Upgrade"), 1);
    EXPECT_EQ(CountPlayed(game.backend.sound, "NoSuchCue"), 0);

    game.Press(settingsButton);
    game.Press(soundSwitch);
    EXPECT_EQ(game.Text(soundSwitch + "/Status"), "Sound: Off");
    SoundManager::Instance()->Play("Upgrade");
    EXPECT_EQ(CountPlayed(game.backend.sound, "Upgrade"), 1) << "a muted cue is not heard";
    // The stored flag is expected to be true while the switch reads Off, so true stands for
    // silenced here, not for audible.
    EXPECT_TRUE(game.database().soundSetting.sound);
}

// ---- notices and confirmations ----

TEST(Notice, WarningFadesByItselfOrAtTheNextPress) {
    GameFixture game;
    game.Start();
    GameObject* notice = game.Find(warning);

    Notification::instance->Warning("Not Enough Diamond");
    ASSERT_TRUE(notice->activeSelf());
    EXPECT_EQ(game.Text(warningText), "Not Enough Diamond");
    game.RunSeconds(1.2);
    EXPECT_TRUE(notice->activeSelf());
    // A new message restarts the notice's time on screen.
    Notification::instance->Warning("No available video at the moment.");
    // By the end of this run 2.4 s have passed since the first message but only 1.2 s since the
    // second. The second is gone at 2.4 s of its own, so a notice still showing here means its
    // time began again.
    game.RunSeconds(1.2);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(game.Text(warningText), "No available video at the moment.");
    game.RunSeconds(1.2);
    EXPECT_FALSE(notice->activeSelf());

    // The next press anywhere hides it; the press itself goes to what lies under the notice
    // (FreeCash.TheClaimsNoticeLetsTapsThroughToTheShop).
    Notification::instance->Warning("No available video at the moment.");
    CanvasRect r = notice->WorldRect();
    EXPECT_NE(game.app->HitTest({r.x + r.width / 2, r.y + r.height / 2}), notice) << "the notice takes no presses";
    game.app->Tap({5, 5});
    EXPECT_FALSE(notice->activeSelf());

    // A longer text stays long enough to be read: 15 words, 4.5 s, then the fade.
    Notification::instance->Warning("Your save could not be read and was kept aside. A new game has started.");
    game.RunSeconds(4);
    EXPECT_TRUE(notice->activeSelf());
    // That makes 5.5 s in all: the 4.5 s of reading time and the fade must both be over.
    game.RunSeconds(1.5);
    EXPECT_FALSE(notice->activeSelf());
}

TEST(Notice, ConfirmRunsTheLatestActionOnAcceptOnly) {
    GameFixture game;
    game.Start();
    Notification* notification = Notification::instance;
    ASSERT_NE(notification, nullptr);
    GameObject* box = game.Find(confirmBox);
    // Each action adds a different amount, so the sum tells which ones ran: 100 for the replaced
    // question, 1 for an accepted or cancelled one, 10 for the nested one. The final 11 is 1 + 10;
    // a replaced action that ran after all would push it past 100.
    int runs = 0;

    notification->Confirm([&] { runs += 100; }, "first");
    notification->Confirm([&] { runs += 1; }, "Do you want to remove barrier for <color=#00B5FFFF>5</color> diamond?");
    EXPECT_EQ(game.Text(confirmText), "Do you want to remove barrier for <color=#00B5FFFF>5</color> diamond?");
    EXPECT_EQ(CountPlayed(game.backend.sound, "Popup"), 2);
    game.Press(cancel);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(runs, 0);

    notification->Confirm([&] { runs += 1; }, "again");
    game.Press(accept);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(runs, 1);
    // Calling Apply directly stands for a second accept after the box has closed; it must find no
    // action left to run.
    notification->Apply();
    EXPECT_EQ(runs, 1) << "the action is forgotten once it ran";

    // An accepted action may ask the next question.
    notification->Confirm([&] { notification->Confirm([&] { runs += 10; }, "second"); }, "first");
    // The outer action opens the box again while this accept is being handled. The box must
    // therefore be closed and the old action dropped before the action runs, or the second
    // question would be hidden or lost.
    game.Press(accept);
    ASSERT_TRUE(box->activeSelf());
    game.Press(accept);
    EXPECT_EQ(runs, 11);
}

TEST(Notice, ASecondNotificationRemovesItself) {
    GameFixture game;
    game.Start();
    Notification* first = Notification::instance;
    GameObject* copy = game.app->scene()->Instantiate(first->gameObject(), first->gameObject().parent());
    EXPECT_EQ(Notification::instance, first);
    // No frame runs in between, so the copy has to be marked destroyed during Instantiate itself,
    // with the first instance still in charge.
    EXPECT_TRUE(copy->destroyed());
}

// ---- loading, rating, safe area ----

TEST(LoadingScene, ShowsItsBarThenHandsOverToTheGame) {
    GameFixture game;
    game.Start();
    game.app->LoadScene("Loading");
    // Copied now, because the component belongs to the loading scene, which is replaced before the
    // last comparison.
    float loadingTime = game.app->scene()->FindObjectOfType<Loading>()->loadingTime;
    EXPECT_EQ(game.Text(progressPercent), "0%");
    double start = Time::time;
    // Half the loading time as a number of frames, with 0.5 added so the cast rounds to the
    // nearest. For example, 3 s at 0.02 s a frame would give 75 frames.
    game.RunFrames(static_cast<long long>(loadingTime / 2 / game.backend.frameTime + 0.5f));
    EXPECT_EQ(game.app->scene()->name, "Loading");
    EXPECT_EQ(game.Text(progressPercent), "50%");

    game.RunUntil([&] { return game.app->scene()->name == "Game"; }, 10);
    EXPECT_GE(Time::time - start, loadingTime);
    EXPECT_NE(game.Text(cashLabel), "<missing>");
}

// The desktop game reads the game scene before the loading scene starts (to report a broken
// file at once); the loading scene then hands over that very scene instead of reading it again.
TEST(LoadingScene, HandsOverTheSceneReadAhead) {
    GameFixture game;
    game.Start();
    std::unique_ptr<Scene> ahead = SceneLoader::LoadFile(game.app->DataPath("scenes/Game.json"));
    // The move below empties the unique_ptr, so the address is kept to recognise the same scene
    // object after the handover.
    Scene* readAhead = ahead.get();
    game.app->Preload("Game", std::move(ahead));
    game.app->LoadScene("Loading");
    game.RunUntil([&] { return game.app->scene()->name == "Game"; }, 10);
    EXPECT_EQ(game.app->scene(), readAhead);
    EXPECT_NE(game.Text(cashLabel), "<missing>");
}

TEST(RatingPrompt, RateOpensTheStorePage) {
    GameFixture game;
    game.Start();
    auto* prompt = game.Get<Rating>(ratingPopup);
    ASSERT_NE(prompt, nullptr);
    // An empty address would make the last check pass for nothing, since find of an empty string
    // succeeds in any text.
    ASSERT_FALSE(prompt->marketURL.empty());

    prompt->Show(true);
    game.Press(rating + "/Box/Close");
    EXPECT_FALSE(prompt->popup->activeSelf());
    EXPECT_TRUE(game.backend.openedUrls.empty());

    prompt->Show(true);
    game.Press(rating + "/Box/Rate");
    EXPECT_FALSE(prompt->popup->activeSelf());
    EXPECT_EQ(game.backend.openedUrls, std::vector<std::string>{prompt->marketURL});
    // With a start position of 0, rfind can match only at the very beginning, so 0 means the
    // address has this prefix.
    EXPECT_EQ(prompt->marketURL.rfind("https://", 0), 0u);

    // A page that cannot be opened is told, with its address.
    game.backend.refuseUrls = true;
    prompt->Show(true);
    game.Press(rating + "/Box/Rate");
    ASSERT_TRUE(Shown(game, warning));
    EXPECT_NE(game.Text(warningText).find(prompt->marketURL), std::string::npos);
}

TEST(SafeArea, FollowsTheDevicesSafeArea) {
    GameFixture game;
    game.Start();
    game.app->LoadScene("Loading");
    GameObject* area = game.Find(safeArea);
    EXPECT_EQ(area->rect.anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(area->rect.anchorMax, (Vec2{1, 1}));

    // A notch at the top and a rounded bottom edge appear.
    game.backend.safeArea = {0, 48, 1080, 1920 - 48 - 96};
    game.RunFrames(1);
    // Anchors are fractions of the 1920-high screen, with y growing upwards: the bottom edge is 48
    // / 1920 = 0.025 and the top is 1824 / 1920 = 0.95.
    EXPECT_EQ(area->rect.anchorMin, (Vec2{0, 48 / 1920.0f}));
    EXPECT_EQ(area->rect.anchorMax, (Vec2{1, (1920 - 96) / 1920.0f}));
    EXPECT_FLOAT_EQ(area->WorldRect().y + area->WorldRect().height, 1920 - 96);
}

// ---- screenshots ----

TEST(Screenshot, WithoutAScreenTheKeySaysSoAndSavesNothing) {
    GameFixture game;
    game.Start();
    LogCapture log;
    Input::PressKey(Key::S);
    game.RunFrames(2);
    // The failure message shows the last log line; the empty check is needed because back() on an
    // empty vector is undefined.
    EXPECT_TRUE(log.Has("Screenshot not saved")) << (log.lines.empty() ? "no log line" : log.lines.back());
    EXPECT_FALSE(log.Has("Screenshot saved to:"));
    EXPECT_EQ(game.app->scene()->FindObjectOfType<ScreenshotHandler>()->screenshotCount, 0);
}

namespace {
// A screen that can be captured: writes a stand-in file where the picture would go.
class CapturingBackend : public HeadlessBackend {
public:
    // Returns true so the caller treats the shot as saved, and leaves a real file at the path.
    // Only the file name is recorded, which keeps the per-process folder out of the comparison.
    bool CaptureScreenshot(const std::string& path) override {
        std::ofstream(path) << "png";
        captured.push_back(std::filesystem::path(path).filename().string());
        return true;
    }
    std::vector<std::string> captured;
};
}  // namespace

TEST(Screenshot, NumbersCountUpPastFilesAlreadyThere) {
    // This test builds its own Application without GameFixture, so the component types named in
    // the scene file must be registered before LoadScene.
    GameRegistry::RegisterAll();
    namespace fs = std::filesystem;
    // Per process: other runs of the suite may share the machine's temporary folder.
    fs::path folder = fs::path(::testing::TempDir()) / ("shell_screenshots_" + std::to_string(::getpid()));
    // Process ids are reused, and pictures left by an older run would shift the expected numbers.
    // Removing a folder that does not exist is no error.
    fs::remove_all(folder);
    fs::create_directories(folder / "scenes");
    // The temporary stream closes at the end of the statement, so the scene is fully on disk
    // before it is loaded.
    std::ofstream(folder / "scenes" / "Shot.json")
        << R"({ "name": "Shot", "objects": [ { "name": "Aid", "components": [ { "type": "ScreenshotHandler" } ] } ] })";
    // Takes number 1, so the first shot must become 2. Its text differs from what the backend
    // writes, which would reveal an overwrite.
    std::ofstream(folder / "Screenshot_1.png") << "from an earlier run";

    // Locals are destroyed in reverse order, so app goes before the backend and store it was
    // given.
    CapturingBackend backend;
    MemoryPreferenceStore store;
    Application::Settings settings;
    settings.dataFolder = settings.writableFolder = folder.string();
    Application app(backend, store, settings);
    app.LoadScene("Shot");
    LogCapture log;

    Input::PressKey(Key::S);
    app.RunFrames(3);
    Input::PressKey(Key::S);
    app.RunFrames(1);
    EXPECT_EQ(backend.captured, (std::vector<std::string>{"Screenshot_2.png", "Screenshot_3.png"}));
    EXPECT_TRUE(log.Has("Screenshot saved to: " + (folder / "Screenshot_3.png").string()));
    std::ifstream earlier(folder / "Screenshot_1.png");
    std::string kept;
    std::getline(earlier, kept);
    EXPECT_EQ(kept, "from an earlier run");
    fs::remove_all(folder);
}
