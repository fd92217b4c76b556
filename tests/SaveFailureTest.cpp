// When the game cannot save: the store says why, the player is told on screen for as long as
// saves fail, and told again when a save works; nothing claims a save that was not made.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/SaveCode.h"
#include "Assets/Scripts/SaveCodeController.h"
#include "Assets/Scripts/SaveNotice.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "tests/GameFixture.h"
#include "tests/LogCapture.h"
#include "tests/ScenePaths.h"

namespace {

const std::string saveProblem = "Canvas/SaveSlot/SaveProblem";
const std::string notice = saveProblem + "/Text";

std::string Failed(const std::string& reason, const std::string& since) {
    return "Chef Stack could not save: " + reason + ". Your progress since " + since +
           " is not stored yet; it tries again every 30 s";
}

}  // namespace

// The notice comes with the first failed autosave, stays (with the time of the last state the
// store holds) while saves keep failing, and goes with the first save that works, which says so.
TEST(SaveFailure, TheNoticeStaysUntilASaveWorksAndThenSaysSo) {
    GameFixture game;
    game.Start();
    game.RunSeconds(31);   // a save at 12:00:30 works
    EXPECT_FALSE(game.Find(saveProblem)->activeInHierarchy());
    int saved = game.store.saveCount;

    game.store.refuseWith = "the disk holding '/x' is full";
    game.RunSeconds(30);   // 12:01:00 fails
    ASSERT_TRUE(game.Find(saveProblem)->activeInHierarchy());
    EXPECT_EQ(game.Text(notice), Failed("the disk holding '/x' is full", "12:00"));
    game.RunSeconds(120);  // four more tries: the notice neither fades nor moves its time
    // The notice hides no control the player cannot scroll out from under it (the counter's
    // row, the bars), and every control under it still takes its press (the notice takes none).
    const CanvasRect over = game.Find(saveProblem)->WorldRect();
    auto meets = [&](const CanvasRect& r) {
        return r.x < over.x + over.width && over.x < r.x + r.width && r.y < over.y + over.height && over.y < r.y + r.height;
    };
    std::vector<std::string> under, hidden;
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        const CanvasRect r = object.WorldRect();
        Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
        bool control = object.GetComponent<Button>() && object.Path().rfind("Canvas/Popups", 0) != 0;
        if (control && over.Contains(middle)) under.push_back(object.Path());
        if (control && meets(r) && object.Path().rfind(ScenePaths::content, 0) != 0) hidden.push_back(object.Path());
        for (int i = 0; i < object.childCount(); ++i) walk(*object.GetChild(i));
    };
    walk(*game.Find("Canvas"));
    EXPECT_EQ(hidden, std::vector<std::string>{});
    // A press on the notice goes to whatever lies beneath it.
    for (float fx : {0.1f, 0.5f, 0.9f}) {
        GameObject* top = game.app->HitTest({over.x + over.width * fx, over.y + over.height / 2});
        EXPECT_TRUE(!top || top->Path().rfind(saveProblem, 0) != 0) << top->Path();
    }
    for (const std::string& path : under) {
        SCOPED_TRACE(path);
        CanvasRect r = game.Find(path)->WorldRect();
        GameObject* top = game.app->HitTest({r.x + r.width / 2, r.y + r.height / 2});
        EXPECT_EQ(top ? top->Path() : "nothing", path);
    }
    EXPECT_TRUE(game.Find(saveProblem)->activeInHierarchy());
    EXPECT_EQ(game.Text(notice), Failed("the disk holding '/x' is full", "12:00"));
    EXPECT_EQ(game.store.saveCount, saved);
    EXPECT_NE(game.Text("Canvas/Popups/Warning/Text"), "Chef Stack saves again: your progress is stored.");

    game.store.refuseWith.clear();
    game.RunSeconds(30);
    EXPECT_EQ(game.store.saveCount, saved + 1);
    EXPECT_FALSE(game.Find(saveProblem)->activeInHierarchy());
    EXPECT_TRUE(game.Find("Canvas/Popups/Warning")->activeInHierarchy());
    EXPECT_EQ(game.Text("Canvas/Popups/Warning/Text"), "Chef Stack saves again: your progress is stored.");
}

// A store that refuses from the start (the first game's first save) shows it as soon as the
// scene is up; an option changed in the settings is a save like any other.
TEST(SaveFailure, ARefusedFirstSaveAndARefusedOptionAreTold) {
    {
        GameFixture game;
        game.store.refuseWith = "the folder '/ro' cannot be written (Read-only file system)";
        game.Start();
        game.RunFrames(1);
        EXPECT_EQ(game.Text(notice), Failed("the folder '/ro' cannot be written (Read-only file system)", "12:00"));
    }
    GameFixture game;
    game.Start();
    game.RunFrames(1);
    EXPECT_FALSE(game.Find(saveProblem)->activeInHierarchy());
    game.store.refuseWith = "no room";
    game.Press(ScenePaths::settingsButton);
    game.Press(ScenePaths::settingsPanel + "/Box/Notation");
    EXPECT_EQ(game.Text(notice), Failed("no room", "12:00"));
}

// The file store names what stopped it, for the player, and refuses rather than dies.
TEST(SaveFailure, TheFileStoreSaysWhyASaveFailed) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        std::string says;   // found in saveProblem()
    } cases[] = {
        {"a folder put at the previous version's name",
         [](const fs::path& folder) { fs::create_directory(folder / "prefs.json.prev"); }, "prefs.json.prev"},
        {"a folder put at the store's name",
         [](const fs::path& folder) {
             fs::remove(folder / "prefs.json");
             fs::create_directories(folder / "prefs.json" / "x");
         },
         "prefs.json"},
        {"a file-size limit below the store",
         [](const fs::path&) {
             rlimit limit{100, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "larger than this system lets a file be"},
    };
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = fs::path(GameFixture::TempFolder()) / "refused";
        fs::remove_all(folder);
        FilePreferenceStore store(folder.string());
        store.SetString("a", std::string(1000, 'a'));
        ASSERT_TRUE(store.Save());
        EXPECT_TRUE(store.saveProblem().empty());
        c.spoil(folder);
        store.SetString("a", std::string(2000, 'b'));
        LogCapture log;
        EXPECT_FALSE(store.Save());
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_NE(store.saveProblem().find(c.says), std::string::npos) << store.saveProblem();
        fs::remove_all(folder);
    }
}

// A store file that cannot be read at all is kept aside by the store; the player is told where
// it went and what is played instead.
TEST(SaveFailure, AnUnreadableStoreFileIsToldWithWhereItWent) {
    namespace fs = std::filesystem;
    const std::string good = "{\n  \"ChefStack.save.format\": {\"int\": 1}\n}";
    struct Case {
        const char* name;
        std::string file;
        bool previousGood;
        std::string ending;
    } cases[] = {
        {"a format of 2^31", R"({"ChefStack.save.format": {"int": 2147483648}})", false, "A new game has started."},
        {"a format of true", R"({"ChefStack.save.format": {"int": true}})", false, "A new game has started."},
        {"cut short", R"({"ChefStack.save": {"text": "{\"ca)", false, "A new game has started."},
        {"cut short, with a good version before", R"({"ChefStack.save": {"te)", true, "Playing the one before it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = fs::path(GameFixture::TempFolder()) / "unreadable-store";
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "prefs.json") << c.file;
        if (c.previousGood) std::ofstream(folder / "prefs.json.prev") << good;
        LogCapture log;
        GameFixture game;
        auto store = std::make_unique<FilePreferenceStore>(folder.string());
        ASSERT_FALSE(store->setAsideAtOpening().empty());
        std::string aside = store->setAsideAtOpening();
        game.playOn = store.get();
        game.Start();
        game.RunFrames(1);
        EXPECT_EQ(game.Text("Canvas/Popups/Warning/Text"),
                  "Your saved game could not be read and was kept aside as '" + aside + "'. " + c.ending);
        std::ifstream kept(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.file);
        game.app.reset();
        store.reset();
        fs::remove_all(folder);
    }
}

// A save of a newer version of the game as the version before an unreadable one: this game
// stops before it writes anything, the unreadable text kept nowhere new either.
TEST(SaveFailure, ANewerPreviousBesideAnUnreadableSaveWritesNothing) {
    GameFixture game;
    const std::string key = "ChefStack.save", formatKey = "ChefStack.save.format";
    game.store.SetString(key, "{}");
    game.store.SetInt(formatKey, Database::formatVersion + 1);
    game.store.Save();
    game.store.SetString(key, R"({"cash":"broken"})");
    game.store.SetInt(formatKey, Database::formatVersion);
    game.store.Save();
    std::string before = game.store.Serialize();
    int saves = game.store.saveCount;
    LogCapture log;
    EXPECT_THROW(game.Start(), DataManager::NewerSaveError);
    EXPECT_TRUE(game.store.keptAside.empty());
    EXPECT_EQ(game.store.saveCount, saves);
    EXPECT_EQ(game.store.Serialize(), before);
    game.app.reset();
}

// A folder the store cannot open or lock is not played on: the store says why and writes
// nothing, and the game refuses to start on it (as for a folder another game holds).
TEST(StoreFolder, AFolderThatCannotBeHeldIsRefusedWithTheReason) {
    namespace fs = std::filesystem;
    fs::path base = fs::path(GameFixture::TempFolder()) / "unheld";
    fs::remove_all(base);
    fs::create_directories(base);
    std::ofstream(base / "file") << "not a folder";
    LogCapture log;
    FilePreferenceStore store((base / "file" / "store").string());
    EXPECT_TRUE(store.readOnly());
    EXPECT_FALSE(store.heldByAnother());
    EXPECT_NE(store.lockProblem().find((base / "file" / "store").string()), std::string::npos) << store.lockProblem();
    store.SetString("a", "b");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.saveProblem(), store.lockProblem());
    fs::remove_all(base);
}

// The folder renamed while the game plays: the game goes on saving into the folder it holds,
// under its new name, and a second game opened there finds it held.
TEST(StoreFolder, ARenamedFolderTakesTheSavesAlong) {
    namespace fs = std::filesystem;
    fs::path first = fs::path(GameFixture::TempFolder()) / "before-rename";
    fs::path moved = fs::path(GameFixture::TempFolder()) / "after-rename";
    fs::remove_all(first);
    fs::remove_all(moved);
    FilePreferenceStore store(first.string());
    store.SetString("progress", "one");
    ASSERT_TRUE(store.Save());
    fs::rename(first, moved);
    {
        LogCapture log;
        FilePreferenceStore second(moved.string());
        EXPECT_TRUE(second.heldByAnother());
    }
    store.SetString("progress", "two");
    ASSERT_TRUE(store.Save()) << store.saveProblem();
    EXPECT_FALSE(fs::exists(first)) << "nothing was written under the old name";
    {
        LogCapture log;
        FilePreferenceStore reader(moved.string());
        EXPECT_EQ(reader.GetString("progress"), "two");
        EXPECT_EQ(reader.PreviousString("progress"), "one");
    }
    fs::remove_all(moved);
}

// An import the store refuses is no import: the game being played goes on, as the store
// still holds it, and the player is told; nothing claims the imported game was kept.
TEST(SaveFailure, AnImportTheStoreRefusesLeavesTheGameAsItWas) {
    GameFixture game;
    game.Start();
    game.database().cash = 321;
    std::string code = SaveCode::Encode(JsonIO::ToText(Database(game.configuration())), Database::formatVersion);
    game.backend.SetClipboardText(code);
    game.store.refuseWith = "no room";
    game.Get<SaveCodeController>("Canvas/Popups/Settings")->Import();
    game.Press(ScenePaths::accept);
    game.RunFrames(2);
    EXPECT_EQ(game.database().cash, 321);
    EXPECT_FALSE(DataManager::Instance()->replaced());
    EXPECT_EQ(game.Text("Canvas/Popups/Warning/Text"), "The imported game could not be saved, so this game goes on");
    EXPECT_TRUE(DataManager::Instance()->ReplacedGames().empty());
    game.store.refuseWith.clear();
    game.RunSeconds(31);
    EXPECT_EQ(Database::FromText(game.SavedText()).cash, 321);
}
