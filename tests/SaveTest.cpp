// The saved game: what a first start stores, that saving is lossless, when the game saves,
// and what happens to a save that cannot be read.
#include <gtest/gtest.h>

#include <limits>

#include "Assets/Scripts/DataManager.h"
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
    EXPECT_EQ(game.store.GetString(key + ".unreadable"), R"({"cash":"lots"})");
    EXPECT_TRUE(log.Has("cash: expected a number"));
    EXPECT_EQ(game.database().cash, 500);
}

TEST(Save, WithNoGoodVersionAnUnreadableSaveGivesANewGameAndIsKept) {
    std::string broken = R"({"cash":1,"diamond":0})";
    LogCapture log;
    GameFixture game(broken);
    game.Start();
    EXPECT_EQ(game.database().cash, game.configuration().general.startCash);
    EXPECT_EQ(game.store.GetString(game.configuration().general.dataName + ".unreadable"), broken);
    EXPECT_TRUE(log.Has("targetRestaurant: missing"));
    EXPECT_TRUE(log.Has("a new game"));
}

TEST(Save, ASecondUnreadableSaveIsKeptBesideTheFirst) {
    GameFixture game(R"({"first": 1})");
    game.Start();
    std::string key = game.configuration().general.dataName;
    game.app->Quit();
    game.store.SetString(key, R"({"second": 2})");
    game.app.reset();
    game.Start();
    EXPECT_EQ(game.store.GetString(key + ".unreadable"), R"({"first": 1})");
    EXPECT_EQ(game.store.GetString(key + ".unreadable.2"), R"({"second": 2})");
}

TEST(Save, NonFiniteCashIsSavedAsTheLargestFiniteNumber) {
    GameFixture game;
    game.Start();
    game.database().cash = std::numeric_limits<double>::infinity();
    DataManager::Instance()->SaveDatabase();
    EXPECT_EQ(Database::FromText(game.SavedText()).cash, std::numeric_limits<double>::max());
}

}  // namespace
