// Broken saves and broken tuning files, case by case. A save the game cannot read is kept
// aside whole, named in one message with its field, and the game goes on from the previous
// good save or else a new game; a tuning file that breaks a rule stops the game before
// anything is saved, with one message naming the file and the field. Nothing crashes, however
// deep, long or strange the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "platform/Clock.h"
#include "platform/SceneLoader.h"
#include "tests/GameFixture.h"
#include "tests/ProductionConfig.h"
#include "tests/LogCapture.h"
#include "tests/ScenePaths.h"

namespace fs = std::filesystem;

using namespace ScenePaths;

namespace {

// A player some weeks in: floors, managers on every station, items, a barrier timer.
Database Weeks(const Configuration& config) {
    // The other rows depend on these exact values: edits address managers 0 to 2 and floors 0 to
    // 11 by index, and the text replacements search for numbers set here, such as 123456.75.
    // Changing one means checking both tables below.
    Database game(config);
    game.cash = 123456.75;
    game.diamond = 40;
    game.item = {{600, 2, 3}, {1800, 3, 1}};
    game.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    Restaurant& place = game.current();
    // Floor k gets level k + 1 and a stock of k * 2.5, so floor 0 holds nothing and floor 1 holds
    // 2.5, the first "cash":2.5 in the text and so the one that FloorStockBeyondADouble replaces.
    for (int floor = 0; floor < 12; ++floor) place.kitchen.push_back({1 + floor, floor, floor * 2.5});
    place.elevator = {7, 55.5};
    place.restaurant.level = 9;
    place.barrier = {BarrierState::Process, 600, 15};
    place.boost.boostRemaining = 100;
    ManagerProfile chef;
    chef.assign = true;
    chef.price = 1000;
    chef.kitchenFloor = 0;
    // Both copies start from the chef and so inherit its price; only what differs is set again.
    // The waiter is copied from the chef, not from the lift, and so does not get the lift's skill.
    ManagerProfile lift = chef;
    lift.location = Location::Elevator;
    lift.skill = ManagerSkill::MovementSpeed;
    ManagerProfile waiter = chef;
    waiter.location = Location::Restaurant;
    waiter.assign = false;
    place.profile = {chef, lift, waiter};
    // One hire counted for each station, in step with the three managers listed above.
    place.kitchenRecruitment = place.elevatorRecruitment = place.restaurantRecruitment = 1;
    return game;
}

// The space is reserved in one go because the parts add up: 100000 levels of the five-character
// object opening are 500000 characters. A count of zero gives an empty text.
std::string Repeat(const std::string& part, int times) {
    std::string text;
    text.reserve(part.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// `depth` arrays inside each other, as deep as no file of the game ever goes.
std::string DeepArrays(int depth) { return Repeat("[", depth) + Repeat("]", depth); }
// Each level is an object with the single key "a" and the innermost value is 1: depth 2 gives
// {"a":{"a":1}}. The key matters, since the message for such a text names it.
std::string DeepObjects(int depth) { return Repeat("{\"a\":", depth) + "1" + Repeat("}", depth); }

// The text with one JSON edit made.
std::string Edited(const std::string& text, const std::function<void(JsonIO::Json&)>& edit) {
    // The text must be valid JSON already, since it is parsed, changed in place and written out
    // again. An edit can therefore break the game's rules but never the JSON syntax.
    JsonIO::Json json = JsonIO::Parse(text);
    edit(json);
    return json.dump();
}

// The text with the first `from` replaced by `to`: for what JSON itself cannot hold.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    // The search is for the compact form, with no space after the colon. If the writer's format or
    // a value changes and the piece is no longer there, the row fails with a message instead of
    // quietly testing an undamaged text.
    std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "'" << from << "' is not in the text";
        return text;
    }
    // Only the first match is exchanged, so for a key that occurs often, such as "cash", the value
    // has to be part of the search text to pick the right place.
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// The same 4096 bytes on every run. 7919 is odd, so each stretch of 256 bytes holds every byte
// value once, zero included; the text begins 13, 252, 235. The largest product is about 32
// million, well inside an int.
std::string Garbage() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 256);
    return bytes;
}

// Returns a reference into the save, so an edit made through it changes the save itself. The save
// must have at least one restaurant.
JsonIO::Json& Place(JsonIO::Json& save) { return save["restaurant"][0]; }

// ---- saves ----

struct BadSave {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores only.
    const char* name;
    // Builds the damaged text from the good one when a test runs, so the table itself stays small
    // even for the rows with 100000 levels.
    std::function<std::string(const std::string& good)> text;
    const char* says;  // part of the one message that names what is wrong
};

// GoogleTest finds this function by the type of its argument and uses it to print a row. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const BadSave& row, std::ostream* out) { *out << row.name; }

// Rows that break a rule expect the full path of the field, such as
// restaurant[0].kitchen[3].level. Rows that are no longer JSON inside a field expect just the
// nearest key, such as "cash", because there is no parsed document to take a path from.
const BadSave badSaves[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "not JSON"},
    {"BinaryGarbage", [](const std::string&) { return Garbage(); }, "not JSON"},
    {"CutOffHalfWay", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "not JSON"},
    {"NotAnObject", [](const std::string&) { return std::string("\"a saved game\""); }, "expected an object, found string"},
    {"TextForCash", [](const std::string& g) { return Edited(g, [](auto& s) { s["cash"] = "lots"; }); },
     "cash: expected a number, found string"},
    {"NullRecord", [](const std::string& g) { return Edited(g, [](auto& s) { s["freeCashData"] = nullptr; }); },
     "freeCashData: expected an object, found null"},
    {"TextForList", [](const std::string& g) { return Edited(g, [](auto& s) { s["item"] = "none"; }); },
     "item: expected a list, found string"},
    {"MissingDiamond", [](const std::string& g) { return Edited(g, [](auto& s) { s.erase("diamond"); }); },
     "diamond: missing"},
    {"MissingFloorLevel",
     [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["kitchen"][3].erase("level"); }); },
     "restaurant[0].kitchen[3].level: missing"},
    {"FractionalDiamonds", [](const std::string& g) { return Edited(g, [](auto& s) { s["diamond"] = 2.5; }); },
     "diamond: expected a whole number"},
    {"DiamondsBeyondAnInt", [](const std::string& g) { return Edited(g, [](auto& s) { s["diamond"] = 3000000000LL; }); },
     "diamond: number out of range"},
    // A level or a floor count no tuning can reach: no stock of that floor would stay finite.
    {"LevelBeyondAnyTuning",
     [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["kitchen"][2]["level"] = 2147483647; }); },
     "restaurant[0].kitchen[2].level: level 2147483647 is beyond any tuning"},
    {"ElevatorLevelBeyondAnyTuning",
     [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["elevator"]["level"] = 1000001; }); },
     "restaurant[0].elevator.level: level 1000001 is beyond any tuning"},
    // More floors or managers than the largest game that plays in bounded memory.
    {"FloorsBeyondWhatPlays",
     [](const std::string& g) {
         // The save has floors 0 to 11, so k starts at 12 and runs up to and including floorBound.
         // That leaves floorBound + 1 floors, one too many, each with a proper level and the right
         // floor number, so the count is the only thing wrong.
         return Edited(g, [](auto& s) {
             auto& floors = Place(s)["kitchen"];
             for (int k = static_cast<int>(floors.size()); k <= Configuration::floorBound; ++k)
                 floors.push_back({{"level", 1}, {"floor", k}, {"cash", 0}});
         });
     },
     "restaurant[0].kitchen: more floors than any tuning allows"},
    {"ManagersBeyondWhatPlays",
     [](const std::string& g) {
         // Copies of the first manager are added until the list holds managerBound + 1, one above
         // the bound. Every entry is valid by itself, so only the length can be refused.
         return Edited(g, [](auto& s) {
             auto& profiles = Place(s)["profile"];
             JsonIO::Json one = profiles[0];
             while (profiles.size() <= static_cast<std::size_t>(Configuration::managerBound)) profiles.push_back(one);
         });
     },
     "restaurant[0].profile: more managers than any restaurant holds"},
    {"BarrierBeyondAnyTuning",
     [](const std::string& g) {
         // The largest 32-bit int still fits the field, so the number is read without trouble and
         // has to be caught by the rule on barriers, unlike the 3000000000 diamonds above, which
         // fail as out of range.
         return Edited(g, [](auto& s) { Place(s)["barrier"]["nextBarrierFloor"] = 2147483647; });
     },
     "restaurant[0].barrier.nextBarrierFloor: beyond any tuning"},
    {"NegativeItemCount", [](const std::string& g) { return Edited(g, [](auto& s) { s["item"][1]["itemCount"] = -3; }); },
     "item[1].itemCount: negative count"},
    {"NegativeHireCount",
     [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["kitchenRecruitment"] = -1; }); },
     "restaurant[0].kitchenRecruitment: negative hire count"},
    {"NegativeBarrierTimer",
     [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["barrier"]["unlockRemaining"] = -60; }); },
     "restaurant[0].barrier.unlockRemaining: negative seconds"},
    {"NegativeManagerTimer",
     [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["profile"][1]["remainingTime"] = -1; }); },
     "restaurant[0].profile[1].remainingTime: negative seconds"},
    {"UnknownSkill", [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["profile"][2]["skill"] = 9; }); },
     "restaurant[0].profile[2].skill: unknown value 9"},
    {"FloorZeroLevel", [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["kitchen"][0]["level"] = 0; }); },
     "restaurant[0].kitchen[0].level: levels start at 1"},
    {"FloorsOutOfOrder",
     [](const std::string& g) { return Edited(g, [](auto& s) { Place(s)["kitchen"][4]["floor"] = 9; }); },
     "restaurant[0].kitchen[4].floor: floors are saved in floor order"},
    {"NoRestaurant", [](const std::string& g) { return Edited(g, [](auto& s) { s["restaurant"] = JsonIO::Json::array(); }); },
     "restaurant: a saved game has one restaurant"},
    {"TargetBeyondTheList", [](const std::string& g) { return Edited(g, [](auto& s) { s["targetRestaurant"] = 4; }); },
     "targetRestaurant: no restaurant at index 4"},
    {"HugeList",
     [](const std::string& g) {
         // Every entry is a 1, a value the good save holds too, so the length alone is at fault.
         // The message is expected to give the count.
         return Edited(g, [](auto& s) { s["tutorialCompleted"] = JsonIO::Json(std::vector<int>(100001, 1)); });
     },
     "tutorialCompleted: list too long (100001 entries)"},
    {"NaNCash", [](const std::string& g) { return Replaced(g, "\"cash\":123456.75", "\"cash\":NaN"); }, "cash: not JSON"},
    {"InfiniteCash", [](const std::string& g) { return Replaced(g, "\"cash\":123456.75", "\"cash\":Infinity"); },
     "cash: not JSON"},
    {"CashBeyondADouble", [](const std::string& g) { return Replaced(g, "\"cash\":123456.75", "\"cash\":-1e999"); },
     "cash: not JSON"},
    {"FloorStockBeyondADouble", [](const std::string& g) { return Replaced(g, "\"cash\":2.5", "\"cash\":1e400"); },
     "cash: not JSON"},
    {"DeepArrays", [](const std::string&) { return DeepArrays(100000); }, "nested deeper than"},
    {"DeepArraysInAField",
     [](const std::string& g) { return Replaced(g, "\"cash\":123456.75", "\"cash\":" + DeepArrays(100000)); },
     "cash: not JSON: nested deeper than"},
    {"DeepObjectsInAField",
     [](const std::string& g) { return Replaced(g, "\"item\":[", "\"item\":[" + DeepObjects(100000) + ","); },
     "a: not JSON: nested deeper than"},
};

// Members are initialised in the order they are declared and each one uses those above it: the key
// and the good text need the tuning, the bad text needs the good one. Reordering them would read a
// member before it exists.
class BadSaveTest : public ::testing::TestWithParam<BadSave> {
protected:
    Configuration config = ProductionConfig::Small();
    std::string key = config.general.dataName;
    std::string good = JsonIO::ToText(Weeks(config));
    std::string bad = GetParam().text(good);
};

TEST_P(BadSaveTest, IsKeptAsideAndThePreviousGoodSaveIsPlayed) {
    // Guards the table: a row whose edit changes nothing would otherwise load a good save and test
    // nothing.
    ASSERT_NE(bad, good);
    GameFixture game("", &config);
    // The good text is saved under the same key before the bad one replaces it, which makes it the
    // previous version that the game can go back to. The next test leaves this step out and gets a
    // new game.
    game.store.SetString(key, good);
    game.store.Save();
    game.store.SetString(key, bad);
    game.store.Save();
    LogCapture log;
    game.Start();

    EXPECT_TRUE(log.Has(GetParam().says)) << log.All();
    EXPECT_TRUE(log.Has(key + ".unreadable")) << log.All();
    // The whole text is compared, including the zero bytes in the garbage row, so a copy cut off
    // at the first zero would fail.
    EXPECT_EQ(game.store.keptAside[key + ".unreadable"], bad);
    Database& playing = game.database();
    // 123456.75 has an exact binary form, so the cash can be compared for equality after its trip
    // through the text.
    EXPECT_EQ(playing.cash, 123456.75);
    EXPECT_EQ(playing.current().kitchen.size(), 12u);
    EXPECT_EQ(playing.current().profile.size(), 3u);
    EXPECT_EQ(game.Text(cashLabel), GameUtilities::Currencies::Convert(playing.cash));

    // Playing on and saving again keeps both the recovered game and the damaged text.
    game.RunSeconds(2);
    // Sending the game to the background makes it write its save. That second write must not
    // replace the text already set aside.
    game.Background(10);
    EXPECT_EQ(game.store.keptAside[key + ".unreadable"], bad);
    Database saved = Database::FromText(game.SavedText());
    EXPECT_EQ(saved.current().kitchen.size(), 12u);
    // The cash may have grown while the game ran, so only a loss counts as a failure.
    EXPECT_GE(saved.cash, 123456.75);
}

TEST_P(BadSaveTest, WithNoGoodVersionIsKeptAsideAndANewGameStarts) {
    GameFixture game("", &config);
    // No earlier version exists in the store, so there is nothing to recover.
    game.store.SetString(key, bad);
    LogCapture log;
    game.Start();

    EXPECT_TRUE(log.Has(GetParam().says)) << log.All();
    EXPECT_TRUE(log.Has("a new game")) << log.All();
    EXPECT_EQ(game.store.keptAside[key + ".unreadable"], bad);
    EXPECT_EQ(game.database().cash, config.general.startCash);
    EXPECT_TRUE(game.database().current().kitchen.empty());
    // Reading a save throws when a rule is broken, so this shows that what the new game stored in
    // place of the bad text can be loaded next time.
    EXPECT_NO_THROW(Database::FromText(game.SavedText()));
}

// The generator appends the row's name, giving tests such as
// BadData/BadSaveTest.IsKeptAsideAndThePreviousGoodSaveIsPlayed/Empty, which can be picked out
// with a filter.
INSTANTIATE_TEST_SUITE_P(BadData, BadSaveTest, ::testing::ValuesIn(badSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// A save stamped years ahead (the clock was set forward, or moved back since): the time
// "away" is negative. The game plays the save, pays nothing negative and keeps every timer
// a whole, non-negative number of seconds.
TEST(BadData, ASaveFromTheFuturePaysNothingNegative) {
    Configuration config = ProductionConfig::Small();
    Database weeks = Weeks(config);
    weeks.current().boost.boosts.push_back({600, 2, 300});
    // Five years of 365 days, 43800 hours after the moment the fixture's clock starts. The
    // managers get the same stamp below, so their own time away is negative as well.
    weeks.current().dateTime = Clock::ToText(GameFixture::StartMoment() + std::chrono::hours(24 * 365 * 5));
    for (auto& profile : weeks.current().profile) profile.lastActive = weeks.current().dateTime;
    GameFixture game(JsonIO::ToText(weeks), &config);
    game.Start();

    // Run at several moments with the same limits. The label goes into the trace, so a failure
    // tells at which moment it happened.
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        Database& d = game.database();
        // Checked apart from the lower bound because an infinite amount would pass the comparison
        // on the next line.
        EXPECT_TRUE(std::isfinite(d.cash));
        EXPECT_GE(d.cash, weeks.cash);
        EXPECT_GE(d.diamond, weeks.diamond);
        const Restaurant& place = d.current();
        EXPECT_GE(place.barrier.unlockRemaining, 0);
        EXPECT_GE(place.boost.boostRemaining, 0);
        for (const Boost& boost : place.boost.boosts) EXPECT_GE(boost.remaining, 0);
        for (const ManagerProfile& profile : place.profile) EXPECT_GE(profile.remainingTime, 0);
        EXPECT_NO_THROW(Database::FromText(game.SavedText()));
    };
    check("at start");
    game.RunSeconds(5);
    check("after five seconds");
    game.Restart(60);
    check("after a restart");
}

// ---- tuning files ----

struct BadConfig {
    const char* name;
    std::function<std::string(const std::string& good)> text;
    // Must follow the file name directly, while the text in the next member may stand anywhere in
    // the message.
    const char* field;  // named right after the file; empty when the text is not JSON at all
    const char* says;
};

void PrintTo(const BadConfig& row, std::ostream* out) { *out << row.name; }

// As in the table of saves, a row that breaks the JSON itself is named by the nearest key,
// "baseCookingTime", and a row that breaks a rule by its path, "kitchen.baseCookingTime".
const BadConfig badConfigs[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "", "not JSON"},
    {"BinaryGarbage", [](const std::string&) { return Garbage(); }, "", "not JSON"},
    {"TextForANumber", [](const std::string& g) { return Edited(g, [](auto& c) { c["kitchen"]["maxLevel"] = "ten"; }); },
     "kitchen.maxLevel", "expected a whole number, found string"},
    {"MissingKey", [](const std::string& g) { return Edited(g, [](auto& c) { c["general"].erase("dataName"); }); },
     "general.dataName", "missing"},
    {"UnsafeKey", [](const std::string& g) { return Edited(g, [](auto& c) { c["general"]["dataName"] = "../save"; }); },
     "general.dataName", "may only hold"},
    {"NegativeStep", [](const std::string& g) { return Edited(g, [](auto& c) { c["kitchen"]["barrierStep"] = -1; }); },
     "kitchen.barrierStep", "must be at least 1"},
    {"NegativeStartCash", [](const std::string& g) { return Edited(g, [](auto& c) { c["general"]["startCash"] = -5; }); },
     "general.startCash", "must not be negative"},
    {"NoPriceGrowth",
     [](const std::string& g) { return Edited(g, [](auto& c) { c["elevator"]["upgradePriceFactor"] = 0; }); },
     "elevator.upgradePriceFactor", "must be above 0"},
    {"FloatBeyondAFloat",
     [](const std::string& g) { return Edited(g, [](auto& c) { c["kitchen"]["baseCookingTime"] = 1e39; }); },
     "kitchen.baseCookingTime", "number out of range"},
    {"TooFewBarriers",
     [](const std::string& g) { return Edited(g, [](auto& c) { c["barrier"] = JsonIO::Json::array(); }); }, "barrier",
     "needs 5 entries"},
    // It passed the checks once and then ran out of memory at every start, after the store
    // of a new game had been written.
    {"FloorsBeyondAnyGame",
     [](const std::string& g) {
         // The step grows along with the floor count: 2147483647 / 1073741824 is 1 whole step, so
         // the row does not ask for a huge number of barriers and the floor limit itself has to
         // refuse it.
         return Edited(g, [](auto& c) {
             c["kitchen"]["maxFloor"] = 2147483647;
             c["kitchen"]["barrierStep"] = 1073741824;
         });
     },
     "kitchen.maxFloor", "must be at most 1000"},
    {"HugeList",
     [](const std::string& g) {
         return Edited(g, [](auto& c) {
             // Copied before the list is emptied on the next line; afterwards there would be no
             // entry left to repeat.
             JsonIO::Json entry = c["barrier"][0];
             c["barrier"] = JsonIO::Json::array();
             for (int i = 0; i < 100001; ++i) c["barrier"].push_back(entry);
         });
     },
     "barrier", "list too long"},
    {"NoGrades", [](const std::string& g) { return Edited(g, [](auto& c) { c["experienceRate"] = JsonIO::Json::array(); }); },
     "experienceRate", "must not be empty"},
    {"NoDrawableSkill",
     [](const std::string& g) {
         // Only cooking speed can be drawn, and the elevator cannot use it: hiring would never end.
         return Edited(g, [](auto& c) {
             JsonIO::Json cooking = c["skillRate"][2];
             c["skillRate"] = JsonIO::Json::array({cooking});
         });
     },
     "skillRate", "no skill allowed for the elevator can be drawn"},
    {"UnsortedBonus",
     [](const std::string& g) {
         // Levels 10 and then 5: the second entry is the first one out of order, hence index 1 in
         // the expected field.
         return Edited(g, [](auto& c) { c["kitchen"]["bonus"] = JsonIO::Json::parse(R"([{"level":10,"superCash":1},{"level":5,"superCash":1}])"); });
     },
     "kitchen.bonus[1].level", "sorted"},
    {"ColourOutOfRange",
     [](const std::string& g) { return Edited(g, [](auto& c) { c["experienceRate"][0]["textColor"]["g"] = 2; }); },
     "experienceRate[0].textColor", "between 0 and 1"},
    {"ColourListWithAText",
     [](const std::string& g) {
         return Edited(g, [](auto& c) { c["experienceRate"][1]["borderColor"] = JsonIO::Json::parse(R"([1, "red", 0, 1])"); });
     },
     "experienceRate[1].borderColor[1]", "expected a number"},
    {"NaN", [](const std::string& g) { return Replaced(g, "\"baseCookingTime\":2.0", "\"baseCookingTime\":NaN"); },
     "baseCookingTime", "not JSON"},
    {"Infinity", [](const std::string& g) { return Replaced(g, "\"baseWalkingSpeed\":2.0", "\"baseWalkingSpeed\":-Infinity"); },
     "baseWalkingSpeed", "not JSON"},
    {"BeyondADouble", [](const std::string& g) { return Replaced(g, "\"hireManagerFactor\":1.5", "\"hireManagerFactor\":1e999"); },
     "hireManagerFactor", "not JSON"},
    {"DeepArrays",
     [](const std::string& g) { return Replaced(g, "\"freeCash\":{", "\"freeCash\":" + DeepArrays(100000) + ",\"x\":{"); },
     "freeCash", "nested deeper than"},
};

// A data folder of the game's own files with `config` as its tuning file.
class DataFolder {
public:
    // Must be called while a test is running, since the folder is named after the current test.
    explicit DataFolder(const std::string& config) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterised test names contain slashes, as in BadData/BadConfigTest, and would turn
        // into nested folders that have not been created.
        for (char& c : name)
            if (c == '/') c = '-';
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("chefstack-data-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root);
        fs::create_directories(root);
        // The tuning file must not be linked: writing below goes through a link to its target and
        // would overwrite the game's real config.json.
        for (const auto& entry : fs::directory_iterator(CHEF_DATA_DIR))
            if (entry.path().filename() != "config.json") fs::create_symlink(entry.path(), root / entry.path().filename());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anyone reads it. Binary mode keeps the garbage bytes as they are.
        std::ofstream(root / "config.json", std::ios::binary) << config;
    }
    // Removes the links and the written file but not the files the links point to.
    ~DataFolder() { fs::remove_all(root); }
    fs::path root;
};

class BadConfigTest : public ::testing::TestWithParam<BadConfig> {
protected:
    std::string good = JsonIO::ToText(ProductionConfig::Small());
    std::string bad = GetParam().text(good);
};

TEST_P(BadConfigTest, IsRefusedWithOneMessageNamingTheFileAndTheField) {
    ASSERT_NE(bad, good);
    DataFolder data(bad);
    std::string file = (data.root / "config.json").string();
    // For MissingKey this is the path of config.json followed by ": general.dataName". With an
    // empty field only the file name and the colon are required.
    std::string start = file + ": " + GetParam().field;
    try {
        Configuration::Load(file);
        ADD_FAILURE() << "the tuning file was accepted";
    } catch (const Configuration::Error& e) {
        std::string message = e.what();
        // Searching backwards from position 0 can match only at the very start, so this checks how
        // the message begins. Output is cut to 400 characters in case a message is long.
        EXPECT_EQ(message.rfind(start, 0), 0u) << message.substr(0, 400);
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message.substr(0, 400);
        EXPECT_EQ(e.file, file);
    }
}

TEST_P(BadConfigTest, StopsTheGameBeforeAnythingIsSaved) {
    DataFolder data(bad);
    GameRegistry::RegisterAll();
    std::string key = ProductionConfig::Small().general.dataName;
    std::string players = JsonIO::ToText(Weeks(ProductionConfig::Small()));
    MemoryPreferenceStore store;
    store.SetString(key, players);
    // The one save the store should ever see; the count checked at the end is this one.
    store.Save();
    HeadlessBackend backend;
    Application::Settings settings;
    settings.dataFolder = data.root.string();
    settings.writableFolder = GameFixture::TempFolder();
    LogCapture log;
    {
        // The application lives in its own block, so it is destroyed before the store is checked
        // and a write during its shutdown would be noticed too.
        Application app(backend, store, settings);
        try {
            app.LoadScene("Game");
            ADD_FAILURE() << "the game started on a broken tuning file";
        } catch (const JsonIO::Error& e) {
            std::string message = e.what();
            std::string start = (data.root / "config.json").string() + ": " + GetParam().field;
            EXPECT_EQ(message.rfind(start, 0), 0u) << message.substr(0, 400);
        }
    }
    // The exception is the one message; the same problem must not be logged as an error as well.
    EXPECT_EQ(log.Count("error"), 0) << log.All();
    EXPECT_EQ(store.saveCount, 1);
    EXPECT_EQ(store.GetString(key), players);
    // Compares the whole store with one that holds just the player's save, so an extra key written
    // along the way would show even if the save itself were untouched.
    EXPECT_EQ(store.Serialize(), [&] {
        MemoryPreferenceStore expected;
        expected.SetString(key, players);
        return expected.Serialize();
    }());
}

INSTANTIATE_TEST_SUITE_P(BadData, BadConfigTest, ::testing::ValuesIn(badConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- saves from a tuning with higher limits ----

// A later tuning may lower a limit the player has already passed: such a save is kept whole
// (every floor, every level) and a station past the top works as the top level does.
TEST(BadData, ASavePastTodaysLimitsIsKeptAndPlaysAtTheTop) {
    Configuration config = ProductionConfig::Small();
    // Without growth by level, equal batches would prove nothing about which level the station
    // works at.
    config.kitchen.upgradeBonusFactor = 10;  // batches grow with the level
    const int floors = config.kitchen.maxFloor + 5;
    // Plays a save whose ground floor has the given level and whose other floors have level 1, and
    // returns the size of the first batch. The text the game saves afterwards comes back through
    // the second argument.
    auto firstBatch = [&](int level, std::string& saved) {
        std::string list;
        for (int k = 0; k < floors; ++k)
            list += std::string(k ? ", " : "") + R"({"level": )" + std::to_string(k == 0 ? level : 1) +
                    R"(, "floor": )" + std::to_string(k) + R"(, "cash": 0})";
        GameFixture game(ProductionConfig::Save(config, R"({"kitchen": [)" + list + "]}"), &config);
        game.Start();
        auto* floor = game.Get<KitchenController>("Canvas/SafeArea/World/Column/Content/Floor1");
        // A negative batch makes the check for a positive one fail, instead of the code going on
        // with a null pointer.
        if (!floor) return -1.0;
        game.Press("Canvas/SafeArea/World/Column/Content/Floor1/CookButton");
        // The stock starts at 0, so the first amount above 0 is the first batch alone.
        game.RunUntil([&] { return floor->kitchenData->cash > 0; });
        double batch = floor->kitchenData->cash;
        game.Background(1);
        saved = game.SavedText();
        return batch;
    };
    std::string atTop, past;
    double top = firstBatch(config.kitchen.maxLevel, atTop);
    double beyond = firstBatch(Configuration::levelBound, past);
    EXPECT_GT(top, 0);
    // Both runs differ only in the level of the first floor, so equal batches mean that the higher
    // level adds nothing beyond maxLevel.
    EXPECT_EQ(beyond, top);
    Database kept = Database::FromText(past);
    ASSERT_EQ(kept.current().kitchen.size(), static_cast<std::size_t>(floors));
    // The station works as if at the top level, but the level written back is the player's own,
    // not one lowered to the limit.
    EXPECT_EQ(kept.current().kitchen[0].level, Configuration::levelBound);
}

// ---- scene files ----

// Scene files ship with the game, but a damaged install must still give a message, not a crash.
TEST(BadData, BrokenSceneFilesGiveAMessageNamingTheFile) {
    GameRegistry::RegisterAll();
    // Seventy objects, each the only child of the one before. With the outer object and its list
    // that is 142 levels of JSON, and the expected message is the one about objects, not the one
    // about JSON depth.
    std::string deepChildren = "{\"name\":\"S\",\"objects\":[" + Repeat("{\"name\":\"o\",\"children\":[", 70) +
                               Repeat("]}", 70) + "]}";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"deep argument",
         "{\"name\":\"S\",\"objects\":[{\"name\":\"B\",\"rect\":{},\"components\":[{\"type\":\"Button\",\"argument\":" +
             DeepArrays(100000) + "}]}]}",
         "nested deeper than"},
        {"objects too deep", deepChildren, "objects nested too deep"},
        {"include outside the scenes", "{\"name\":\"S\",\"objects\":[{\"include\":\"../config.json\"}]}",
         "must be a file under the scenes folder"},
        {"include missing", "{\"name\":\"S\",\"objects\":[{\"include\":\"game/Nothing.json\"}]}", "cannot be opened"},
        {"empty", "", "not JSON"},
        {"garbage", Garbage(), "not JSON"},
    };
    for (const auto& c : cases) {
        // Names the case in each failure, since all cases share this loop and a failed one does
        // not stop the rest.
        SCOPED_TRACE(c.name);
        try {
            SceneLoader::LoadText(c.text, "Broken.json", std::string(CHEF_DATA_DIR) + "/scenes");
            ADD_FAILURE() << "the scene was accepted";
        } catch (const JsonIO::Error& e) {
            std::string message = e.what();
            // Any .json name is accepted because a failed include may name the included file
            // rather than Broken.json.
            EXPECT_NE(message.find(".json"), std::string::npos) << message.substr(0, 400);
            EXPECT_NE(message.find(c.says), std::string::npos) << message.substr(0, 400);
        }
    }
}

}  // namespace
