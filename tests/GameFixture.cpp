#include "tests/GameFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Label.h"
#include "platform/ads/Ads.h"

Clock::TimePoint GameFixture::StartMoment() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 5;
    local.tm_mday = 1;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

GameFixture::GameFixture(const std::string& saveText, Configuration* config) {
    GameRegistry::RegisterAll();
    Clock::Set(StartMoment());
    TuningAsset::Override(config);
    dataName = TuningAsset::Load("config.json")->general.dataName;
    if (!saveText.empty()) store.SetString(dataName, saveText);
}

GameFixture::~GameFixture() {
    app.reset();
    // The player's options live in class-level switches: the next test starts from the defaults.
    GameUtilities::Currencies::notation = GameUtilities::Currencies::Notation::Letters;
    Label::textScale = 1;
    TuningAsset::Override(nullptr);
    Clock::UseSystemClock();
}

namespace {
// The writable folder of one test process, made on first use and removed when the process
// ends, so that thousands of test runs leave nothing behind in the temporary folder.
struct ProcessFolder {
    std::string path = ::testing::TempDir() + "chefstack-" + std::to_string(getpid()) + "/";
    ProcessFolder() { std::filesystem::create_directories(path); }
    ~ProcessFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
}  // namespace

std::string GameFixture::TempFolder() {
    static const ProcessFolder folder;
    return folder.path;
}

std::string GameFixture::ShotPath(const std::string& file) {
    const char* folder = std::getenv("CHEF_SHOTS");
    std::string path;
    if (folder && *folder) {
        std::filesystem::create_directories(folder);
        path = std::string(folder) + "/" + file;
    } else {
        path = TempFolder() + file;
    }
    std::printf("  %s\n", path.c_str());
    return path;
}

void GameFixture::Start() {
    Application::Settings settings;
    settings.dataFolder = CHEF_DATA_DIR;
    settings.writableFolder = TempFolder();
    app = std::make_unique<Application>(backend, playOn ? *playOn : store, settings);
    app->LoadScene("Game");
    // The ad SDK answers its start-up on a thread of its own. Waiting for that answer here
    // puts its work on the first frame in every test, however busy the machine is.
    Ads::WaitForInitialization();
}

void GameFixture::Restart(double awaySeconds) {
    app->Quit();
    app.reset();
    Clock::Advance(std::chrono::duration<double>(awaySeconds));
    Start();
}

void GameFixture::Background(double seconds) {
    app->SetBackground(true);
    Clock::Advance(std::chrono::duration<double>(seconds));
    app->SetBackground(false);
}

void GameFixture::Press(const std::string& path) {
    GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << "no object at " << path;
    ASSERT_TRUE(object->activeInHierarchy()) << path << " is hidden";
    CanvasRect r = object->WorldRect();
    Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    GameObject* top = app->HitTest(middle);
    ASSERT_EQ(top ? top->Path() : "nothing", path) << "something else takes the press at " << path;
    app->Tap(middle);
}

void GameFixture::RunFrames(long long frames) { app->RunFrames(frames); }

void GameFixture::RunSeconds(double seconds) {
    // the local clock moves with game time, as it does for a player
    double before = Time::time;
    app->RunSeconds(seconds);
    Clock::Advance(std::chrono::duration<double>(Time::time - before));
}

void GameFixture::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = Time::time + maxSeconds;
    while (!done()) {
        ASSERT_LT(Time::time, end) << "gave up waiting after " << maxSeconds << " game seconds";
        RunFrames(1);
        Clock::Advance(std::chrono::duration<double>(Time::deltaTime));
    }
}

void GameFixture::WaitForVideo() {
    RunUntil([] { return AdsControl::Instance() && AdsControl::Instance()->GetRewardAvailable(); }, 30);
}

GameObject* GameFixture::Find(const std::string& path) const { return app->scene()->Find(path); }

std::string GameFixture::Text(const std::string& path) const {
    auto* label = Get<Label>(path);
    return label ? label->text() : "<missing>";
}

Database& GameFixture::database() const { return DataManager::Instance()->database; }

const Configuration& GameFixture::configuration() const { return *TuningAsset::Load("config.json"); }

std::string GameFixture::SavedText() const { return store.GetString(dataName); }
