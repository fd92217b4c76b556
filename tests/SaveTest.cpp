// The saved game: what a first start stores, that saving is lossless, when the game saves,
// what happens to a save that cannot be read, and saves of other versions of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "Assets/Scripts/DataManager.h"
#include "platform/PreferenceStore.h"
#include "tests/GameFixture.h"
#include "tests/LogCapture.h"

namespace {

// Every object's keys, in order, as one line per object path.
void KeyOrder(const JsonIO::Json& j, const std::string& path, std::vector<std::string>& out) {
    if (j.is_object()) {
        std::string keys;
        for (auto& [k, v] : j.items()) keys += k + ",";
        out.push_back(path + ":" + keys);
        for (auto& [k, v] : j.items()) KeyOrder(v, path + "." + k, out);
    } else if (j.is_array() && !j.empty()) {
        KeyOrder(j[0], path + "[]", out);
    }
}

TEST(Save, FirstStartStoresANewGameWithEveryKeyInOrder) {
    GameFixture game;
    game.Start();
    std::string text = game.SavedText();
    ASSERT_FALSE(text.empty());
    JsonIO::Json saved = JsonIO::Parse(text);
    // a new game holds one of everything in its lists, so that every record's keys are listed
    Database full = Database::FromText(text);
    full.item.push_back({});
    full.current().boost.boosts.push_back({});
    full.current().kitchen.push_back({1, 0, 0});
    full.current().profile.push_back({});
    std::vector<std::string> order;
    KeyOrder(JsonIO::Write(full), "", order);
    std::vector<std::string> expected = {
        ":cash,diamond,targetRestaurant,item,freeCashData,soundSetting,restaurant,tutorialCompleted,",
        ".item[]:duration,effective,itemCount,",
        ".freeCashData:free,watchAds,lastTimeWatchAd,lastTimeGetFree,",
        ".soundSetting:sound,music,",
        ".restaurant[]:idleCash,dateTime,boost,barrier,elevator,restaurant,kitchen,profile,kitchenRecruitment,"
        "elevatorRecruitment,restaurantRecruitment,",
        ".restaurant[].boost:boostRemaining,boosts,",
        ".restaurant[].boost.boosts[]:duration,effective,remaining,",
        ".restaurant[].barrier:state,unlockRemaining,nextBarrierFloor,",
        ".restaurant[].elevator:level,cash,",
        ".restaurant[].restaurant:level,",
        ".restaurant[].kitchen[]:level,floor,cash,",
        ".restaurant[].profile[]:assign,price,kitchenFloor,remainingTime,lastActive,location,skill,state,experience,",
    };
    EXPECT_EQ(order, expected);

    const Configuration& config = game.configuration();
    EXPECT_EQ(saved["cash"], config.general.startCash);
    EXPECT_EQ(saved["diamond"], config.general.startDiamond);
    auto& r = saved["restaurant"];
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0]["kitchen"].empty());
    EXPECT_EQ(r[0]["elevator"]["level"], 1);
    EXPECT_EQ(r[0]["restaurant"]["level"], 1);
    EXPECT_EQ(r[0]["barrier"]["state"], 0);
    EXPECT_EQ(r[0]["barrier"]["nextBarrierFloor"], config.kitchen.barrierStep);
    EXPECT_EQ(saved["freeCashData"]["free"], true);
    EXPECT_EQ(saved["soundSetting"]["music"], false);
    EXPECT_EQ(saved["soundSetting"]["sound"], false);
}

TEST(Save, SaveLoadSaveGivesTheSameText) {
    GameFixture game;
    game.Start();
    game.database().cash = 1234.5678901234567;
    game.database().current().profile.push_back({});
    DataManager::Instance()->SaveDatabase();
    std::string first = game.SavedText();
    game.Restart();
    DataManager::Instance()->SaveDatabase();
    EXPECT_EQ(game.SavedText(), first);
    EXPECT_NE(first.find(R"("lastActive":"")"), std::string::npos);  // a manager never activated
}

TEST(Save, EachPauseSavesWithItsOwnStampAndClosingSavesToo) {
    GameFixture game;
    game.Start();
    int before = game.store.saveCount;
    game.Background(60);
    std::string firstStamp = Database::FromText(game.SavedText()).current().dateTime;
    game.Background(60);
    std::string secondStamp = Database::FromText(game.SavedText()).current().dateTime;
    EXPECT_EQ(game.store.saveCount, before + 2);
    EXPECT_NE(firstStamp, secondStamp);
    game.database().cash = 42;
    game.app->Quit();
    EXPECT_EQ(Database::FromText(game.SavedText()).cash, 42);
}

TEST(Save, PlayIsSavedEveryThirtySeconds) {
    GameFixture game;
    game.Start();
    int before = game.store.saveCount;
    game.database().cash = 77;
    game.RunSeconds(29);
    EXPECT_EQ(game.store.saveCount, before);
    game.RunSeconds(1.1);
    EXPECT_EQ(game.store.saveCount, before + 1);
    EXPECT_EQ(Database::FromText(game.SavedText()).cash, 77);
}

TEST(Save, AnUnreadableSaveIsKeptAsideAndThePreviousGoodOneIsUsed) {
    GameFixture game;
    game.Start();
    game.database().cash = 500;
    DataManager::Instance()->SaveDatabase();  // the good save becomes the previous version next time
    game.app->Quit();
    std::string key = game.configuration().general.dataName;
    game.store.SetString(key, R"({"cash":"lots"})");
    game.store.Save();
    LogCapture log;
    game.app.reset();
    game.Start();
    EXPECT_EQ(game.store.keptAside[key + ".unreadable"], R"({"cash":"lots"})");
    EXPECT_TRUE(log.Has("cash: expected a number"));
    EXPECT_EQ(game.database().cash, 500);
    // The player reads what happened on screen, not only in the log.
    game.RunFrames(1);
    EXPECT_TRUE(game.Find("Canvas/Popups/Warning")->activeInHierarchy());
    EXPECT_EQ(game.Text("Canvas/Popups/Warning/Text"),
              "Your save could not be read and was kept aside. Playing the one before it.");
}

TEST(Save, WithNoGoodVersionAnUnreadableSaveGivesANewGameAndIsKept) {
    std::string broken = R"({"cash":1,"diamond":0})";
    LogCapture log;
    GameFixture game(broken);
    game.Start();
    EXPECT_EQ(game.database().cash, game.configuration().general.startCash);
    EXPECT_EQ(game.store.keptAside[game.configuration().general.dataName + ".unreadable"], broken);
    EXPECT_TRUE(log.Has("targetRestaurant: missing"));
    EXPECT_TRUE(log.Has("a new game"));
    game.RunFrames(1);
    EXPECT_EQ(game.Text("Canvas/Popups/Warning/Text"),
              "Your save could not be read and was kept aside. A new game has started.");
}

TEST(Save, ASecondUnreadableSaveIsKeptBesideTheFirst) {
    GameFixture game(R"({"first": 1})");
    game.Start();
    std::string key = game.configuration().general.dataName;
    game.app->Quit();
    game.store.SetString(key, R"({"second": 2})");
    game.app.reset();
    game.Start();
    EXPECT_EQ(game.store.keptAside[key + ".unreadable"], R"({"first": 1})");
    EXPECT_EQ(game.store.keptAside[key + ".unreadable.2"], R"({"second": 2})");
}

TEST(Save, NonFiniteCashIsSavedAsTheLargestFiniteNumber) {
    GameFixture game;
    game.Start();
    game.database().cash = std::numeric_limits<double>::infinity();
    DataManager::Instance()->SaveDatabase();
    EXPECT_EQ(Database::FromText(game.SavedText()).cash, std::numeric_limits<double>::max());
}


// ---- saves of other versions of the game ----

// The key beside the save that holds its format: later versions of the game look for it here.
const char* const formatKey = "ChefStack.save.format";

std::string TestData(const std::string& name) {
    std::ifstream in(std::string(CHEF_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A game saved by this version, before the format was kept beside it: floors, managers in
// every state, items, running boosts, a barrier timer. Every later version must load it.
TEST(SaveFormat, ASaveOfTheFirstFormatLoadsWithEveryValueIntact) {
    std::string text = TestData("save-format-1.json");
    ASSERT_FALSE(text.empty());
    // The reader the game loads with gives back the very same text: no value lost or changed.
    Database read = Database::FromText(text, 1);
    EXPECT_EQ(JsonIO::ToText(read), text);
    EXPECT_EQ(read.cash, 98765432.125);
    EXPECT_EQ(read.current().barrier.state, BarrierState::Process);
    EXPECT_EQ(std::next(read.current().profile.begin(), 2)->state, ManagerState::Cooldown);
    EXPECT_EQ(std::next(read.current().profile.begin(), 3)->skill, ManagerSkill::LoadExpansion);
    EXPECT_TRUE(read.soundSetting.sound);

    // The game starts from it (no format beside it: the first) and keeps it as it is.
    LogCapture log;
    GameFixture game(text);
    game.Start();
    EXPECT_FALSE(log.Has("could not be read")) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(game.SavedText(), text);
    EXPECT_EQ(game.database().current().kitchen.size(), 5u);
    EXPECT_EQ(game.database().current().elevator.level, 23);
    EXPECT_EQ(game.database().item[0].itemCount, 3);
    // Its first save writes this version's format beside it.
    EXPECT_FALSE(game.store.HasKey(formatKey));
    DataManager::Instance()->SaveDatabase();
    EXPECT_EQ(game.store.GetInt(formatKey), Database::formatVersion);
}

// Records as a later version might have them: a field added in format 2 and one in format 3,
// declared where they are listed.
struct Slot {
    int count = 0;
    int tier = 1;  // added in format 3
    template <class V> void Fields(V& v) {
        v("count", count);
        v("tier", tier, JsonIO::AddedIn{3});
    }
};
struct Shop {
    int visits = 0;
    std::vector<Slot> slots;
    double bonus = 7.5;  // added in format 2
    template <class V> void Fields(V& v) {
        v("visits", visits);
        v("slots", slots);
        v("bonus", bonus, JsonIO::AddedIn{2});
    }
};

TEST(SaveFormat, AFieldAddedLaterIsFilledOnlyWhenTheSaveIsOlderThanTheField) {
    const std::string lacksBoth = R"({"visits":4,"slots":[{"count":1},{"count":2}]})";
    const std::string lacksTier = R"({"visits":4,"slots":[{"count":1},{"count":2}],"bonus":2.0})";
    struct Row {
        std::string text;
        int format;
        std::vector<std::string> filled;
        std::string missing;  // the error when it cannot be read
    };
    const Row rows[] = {
        {lacksBoth, 1, {"tier", "bonus"}, ""},  // older than both: filled, each named once
        {lacksTier, 2, {"tier"}, ""},
        {lacksBoth, 2, {}, "bonus: missing"},  // a save of format 2 always wrote bonus
        {lacksTier, 3, {}, "slots[0].tier: missing"},
        {R"({"visits":4,"slots":[]})", 3, {}, "bonus: missing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + " of format " + std::to_string(row.format));
        Shop shop;
        JsonIO::Format format{row.format, {}};
        if (!row.missing.empty()) {
            try {
                JsonIO::FromText(row.text, shop, format);
                ADD_FAILURE() << "read although " << row.missing;
            } catch (const JsonIO::Error& e) {
                EXPECT_EQ(std::string(e.what()), row.missing);
            }
            continue;
        }
        JsonIO::FromText(row.text, shop, format);
        EXPECT_EQ(format.filled, row.filled);
        EXPECT_EQ(shop.visits, 4);
        ASSERT_EQ(shop.slots.size(), 2u);
        EXPECT_EQ(shop.slots[1].count, 2);
        EXPECT_EQ(shop.slots[1].tier, 1);
        EXPECT_EQ(shop.bonus, row.text == lacksBoth ? 7.5 : 2.0);
    }
    // A field present in an older save is read as it stands; writing lists every field.
    Shop shop;
    JsonIO::Format old{1, {}};
    JsonIO::FromText(R"({"visits":1,"slots":[{"count":3,"tier":5}],"bonus":0.5})", shop, old);
    EXPECT_TRUE(old.filled.empty());
    EXPECT_EQ(shop.slots[0].tier, 5);
    EXPECT_EQ(JsonIO::ToText(shop), R"({"visits":1,"slots":[{"count":3,"tier":5}],"bonus":0.5})");
    // Without a format (tuning, scenes) every field is required.
    EXPECT_THROW(JsonIO::FromText<Shop>(lacksBoth), JsonIO::Error);
}

TEST(SaveFormat, ASaveOfANewerVersionIsRefusedAndLeftAsItIs) {
    const std::string key = "ChefStack.save";
    // Whatever a newer version wrote, even a text this version cannot read, stays untouched.
    for (std::string text : {TestData("save-format-1.json"), std::string(R"({"cash":1,"shops":[]})")}) {
        SCOPED_TRACE(text);
        GameFixture game(text);
        game.store.SetInt(formatKey, Database::formatVersion + 1);
        game.store.Save();
        std::string before = game.store.Serialize();
        int saves = game.store.saveCount;
        LogCapture log;
        try {
            game.Start();
            ADD_FAILURE() << "the game started";
        } catch (const DataManager::NewerSaveError& e) {
            EXPECT_NE(std::string(e.what()).find("made by a newer version of Chef Stack"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("update the game"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(log.Has("newer version"));
        game.app->Quit();  // closing does not save either
        game.app.reset();
        EXPECT_EQ(game.store.saveCount, saves);
        EXPECT_EQ(game.store.Serialize(), before);
        EXPECT_FALSE(game.store.HasKey(key + ".unreadable"));
        EXPECT_TRUE(game.store.keptAside.empty());
    }
}

TEST(SaveFormat, AFormatNoVersionWritesMakesTheSaveUnreadable) {
    for (bool asText : {false, true}) {
        GameFixture game(TestData("save-format-1.json"));
        if (asText)
            game.store.SetString(formatKey, "1");
        else
            game.store.SetInt(formatKey, 0);
        LogCapture log;
        game.Start();
        EXPECT_TRUE(log.Has("ChefStack.save.format: no save has format 0")) << ::testing::PrintToString(log.lines);
        EXPECT_EQ(game.store.keptAside["ChefStack.save.unreadable"], TestData("save-format-1.json"));
        EXPECT_EQ(game.store.GetInt(formatKey), Database::formatVersion);
    }
}

}  // namespace

// With the store in a file: an unreadable save (here a big one, as a game of a million floors
// was) goes into a file of its own beside the store, whole, and the good version before it
// stays the previous version. Saves that earlier versions kept under keys inside the store
// move out the same way at the next start. The store file itself stays small, so no
// autosave drags the unreadable text along again.
TEST(Save, UnreadableSavesLiveInFilesOfTheirOwnBesideTheStore) {
    namespace fs = std::filesystem;
    Configuration config = Configuration::Load(std::string(CHEF_DATA_DIR) + "/config.json");
    const std::string key = config.general.dataName;
    Database goodGame(config);
    goodGame.cash = 4321;
    const std::string good = JsonIO::ToText(goodGame);
    const std::string huge = R"({"cash": ")" + std::string(2'000'000, '9') + R"("})";
    const std::string old = R"({"first": 1})";
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;  // the store's texts when the game starts
        std::vector<std::string> keptAside;         // what must then be in files beside it
    } cases[] = {
        {"an unreadable save", {{key, huge}}, {huge}},
        {"kept under keys by an earlier version", {{key, good}, {key + ".unreadable", huge}, {key + ".unreadable.2", old}},
         {huge, old}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = fs::temp_directory_path() / ("chefstack-aside-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        {
            FilePreferenceStore store(folder.string());
            store.SetString(key, good);
            ASSERT_TRUE(store.Save());
            for (const auto& [name, text] : c.stored) store.SetString(name, text);
            ASSERT_TRUE(store.Save());
        }
        LogCapture log;
        {
            FilePreferenceStore store(folder.string());
            PreferenceStore::SetCurrent(&store);
            DataManager manager;
            manager.configuration = &config;
            manager.LoadDatabase();
            EXPECT_EQ(manager.database.cash, 4321);
            // Right after the recovery the version before is still the good one (read beside
            // the running game, which a second store on its folder may do).
            EXPECT_EQ(FilePreferenceStore(folder.string()).PreviousString(key), good);
            manager.SaveDatabase();
            manager.SaveDatabase();
            PreferenceStore::SetCurrent(nullptr);
        }
        std::multiset<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("prefs.json." + key + ".unreadable-", 0) == 0) {
                std::ifstream in(entry.path(), std::ios::binary);
                found.insert(std::string(std::istreambuf_iterator<char>(in), {}));
            }
        }
        EXPECT_EQ(found, std::multiset<std::string>(c.keptAside.begin(), c.keptAside.end()));
        EXPECT_LT(fs::file_size(folder / "prefs.json"), 100'000u);
        FilePreferenceStore reopened(folder.string());
        EXPECT_EQ(Database::FromText(reopened.GetString(key)).cash, 4321);
        ASSERT_TRUE(reopened.PreviousString(key));
        EXPECT_EQ(Database::FromText(*reopened.PreviousString(key)).cash, 4321);
        for (const auto& name : reopened.Keys()) EXPECT_EQ(name.find(".unreadable"), std::string::npos) << name;
        fs::remove_all(folder);
    }
}
