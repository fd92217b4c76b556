// The tuning file: the authored data/config.json loads, reads every field it holds and paces a
// new game sensibly; a broken tuning is refused with a message naming the file and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameRegistry.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "tests/InChild.h"

namespace {

const std::string authoredPath = CHEF_DATA_DIR "/config.json";

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string rather than an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small tuning that keeps every rule: 12 floors with barriers at 5 and 10.
const char* validTuning = R"({
  "general": {"dataName": "Test_save-1.json", "startCash": 100, "startDiamond": 10, "idleCashRate": 50,
              "minOfflineTime": 60, "maxOfflineTime": 7200, "baseInstantCoin": 500, "instantCoinTime": 1800},
  "boost": {"boostIncomeDuration": 3600, "boostIncomeEffective": 2, "boostIncomeMaxDuration": 43200,
            "onlineBoostEffective": 1, "offlineBoostEffective": 1},
  "kitchen": {"maxLevel": 100, "maxFloor": 12, "barrierStep": 5, "baseUnlockPrice": 100, "baseManagerPrice": 500,
              "minSuperCashUnlock": 10, "maxSuperCashUnlock": 300, "baseCookingTime": 4, "baseWalkingSpeed": 1.75,
              "hireManagerFactor": 2.5, "unlockPriceFactor": 4.5, "upgradePriceFactor": 12, "upgradeBonusFactor": 7,
              "unlockBarrierFactor": 2.5, "transporterCapacityFactor": 1.3, "bonusTransporterLevel": [10, 25],
              "bonus": [{"level": 10, "superCash": 2}, {"level": 25, "superCash": 3}]},
  "elevator": {"maxLevel": 100, "baseManagerPrice": 400, "baseUpgradePrice": 60, "loadFactor": 100,
               "baseLoadingTime": 1.5, "baseMovementSpeed": 1.6, "hireManagerFactor": 3, "upgradePriceFactor": 11,
               "movementSpeedFactor": 2, "upgradeLoadBonusFactor": 10,
               "bonus": [{"level": 10, "superCash": 2}, {"level": 50, "superCash": 5}]},
  "restaurant": {"maxLevel": 100, "baseManagerPrice": 400, "baseUpgradePrice": 60, "baseLoadingTime": 1,
                 "baseWalkingSpeed": 2, "loadFactor": 150, "hireManagerFactor": 3, "upgradePriceFactor": 11,
                 "upgradeLoadBonusFactor": 10, "bonusWaiterLevel": [10, 50],
                 "bonus": [{"level": 10, "superCash": 2}, {"level": 50, "superCash": 5}]},
  "freeCash": {"diamondBonus": 10, "watchAdLimited": 5, "cooldownPerAds": 300},
  "barrier": [{"unlockDuration": 600, "diamondToUnlock": 10, "reduceProcessTime": 120},
              {"unlockDuration": 1800, "diamondToUnlock": 25, "reduceProcessTime": 300}],
  "skillRate": [{"rate": 20, "skill": 0, "enableSprite": "a_on", "disableSprite": "a_off"},
                {"rate": 20, "skill": 1, "enableSprite": "b_on", "disableSprite": "b_off"},
                {"rate": 20, "skill": 3, "enableSprite": "c_on", "disableSprite": "c_off"}],
  "experienceRate": [
    {"rate": 60, "avatar": "junior", "textColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "borderColor": {"r": 0, "g": 0, "b": 0, "a": 1}, "experience": 0},
    {"rate": 40, "avatar": "senior", "textColor": {"r": 0, "g": 1, "b": 0, "a": 1}, "borderColor": {"r": 0, "g": 0, "b": 0, "a": 1}, "experience": 1}],
  "skillEffective": [{"effective": 10, "cooldown": 900, "remaining": 60, "skill": 0, "experience": 0},
                     {"effective": 2, "cooldown": 900, "remaining": 60, "skill": 1, "experience": 0}]
})";

// Parses anew on each call, so every test or case changes its own tree and cannot affect the next
// one.
JsonIO::Json ValidTuning() { return JsonIO::Parse(validTuning); }

// The message of the error that `load` throws; empty when it loads.
// A worker level list of 100 entries: one worker more than a station may have.
const char* HundredOnes() {
    // The string is static because callers keep only the pointer: the table of broken tunings
    // stores it and reads it later. The loop adds 99 ones to the first, which makes 100 entries,
    // one above the limit of 99 that the message names.
    static const std::string text = [] {
        std::string list = "[1";
        for (int i = 1; i < 100; ++i) list += ",1";
        return list + "]";
    }();
    return text.c_str();
}

// Only Configuration::Error is turned into text. An exception of another type passes through and
// fails the test, so a load that breaks in an unexpected way is not mistaken for a refusal.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const Configuration::Error& e) {
        return e.what();
    }
    return "";
}

// Where two trees differ, numbers compared as the single-precision values the record holds
// for its float fields; empty when they agree.
std::string Difference(const JsonIO::Json& a, const JsonIO::Json& b, const std::string& path = "") {
    // Numbers are compared before the types are, so 100 and 100.0 agree. The float comparison is
    // needed for fields such as 1.6: read into a float and widened again it is about 1.60000002,
    // which differs from 1.6 as a double but is the same float.
    if (a.is_number() && b.is_number())
        return a.get<double>() == b.get<double>() || a.get<float>() == b.get<float>() ? "" : path;
    // Equal sizes are a precondition of the walks below, which step through both trees but test
    // the end of only one. A missing or extra field therefore reports the path of its parent, or
    // "(root)" at the top.
    if (a.type() != b.type() || a.size() != b.size()) return path.empty() ? "(root)" : path;
    if (a.is_object()) {
        auto ia = a.begin();
        for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib) {
            // Two objects of the same size can still hold different keys. The first pair that does
            // not match is reported with both names, which shows a misspelt key next to the right
            // one.
            if (ia.key() != ib.key()) return path + "." + ia.key() + " / " + ib.key();
            std::string d = Difference(ia.value(), ib.value(), path + "." + ia.key());
            if (!d.empty()) return d;
        }
        return "";
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The path grows on the way down, so a difference deep in the tree comes back as, for
            // example, ".kitchen.bonus[1].level". The first difference found ends the search.
            std::string d = Difference(a[i], b[i], path + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    return a == b ? "" : path;
}

TEST(Configuration, ValidTuningLoads) {
    Configuration c = Configuration::FromText(validTuning, "data/config.json");
    EXPECT_EQ(c.kitchen.barrierStep, 5);
    EXPECT_EQ(c.BarrierCount(), 2);  // barriers at 5 and 10 floors, none at 12
    EXPECT_EQ(c.elevator.baseMovementSpeed, 1.6f);
    EXPECT_EQ(c.skillRate[2].skill, ManagerSkill::LoadingSpeed);
    EXPECT_EQ(c.experienceRate[1].textColor, (Color{0, 1, 0, 1}));
}

// One row is one change to the valid tuning. The changed field and the field named in the message
// are kept apart because they can differ: raising the grade of experienceRate[0] to 2 is reported
// at experienceRate[1], whose grade 1 is then lower than the first entry's.
struct Broken {
    const char* pointer;  // JSON pointer to the field changed
    const char* value;    // its new value as JSON text; nullptr removes the field
    const char* field;    // the field the message must name
    const char* problem;  // a part of the message
};

TEST(Configuration, BrokenTuningNamesFileAndField) {
    // Some rows break a rule between two fields. With barrierStep 5, a maxFloor of 16 puts
    // barriers at 5, 10 and 15, so three barrier entries are needed while the tuning has two; the
    // message names barrier although maxFloor was changed.
    const Broken cases[] = {
        {"/kitchen/barrierStep", "0", "kitchen.barrierStep", "must be at least 1"},
        {"/kitchen/upgradePriceFactor", "0", "kitchen.upgradePriceFactor", "must be above 0"},
        {"/elevator/upgradePriceFactor", "0", "elevator.upgradePriceFactor", "must be above 0"},
        {"/restaurant/upgradePriceFactor", "0", "restaurant.upgradePriceFactor", "must be above 0"},
        {"/restaurant/upgradePriceFactor", "-20", "restaurant.upgradePriceFactor", "must be above 0"},
        {"/restaurant/upgradePriceFactor", "0.000001", "restaurant.upgradePriceFactor", "must be above 0"},
        {"/kitchen/bonus", "[]", "kitchen.bonus", "must not be empty"},
        {"/elevator/bonus", R"([{"level": 50, "superCash": 5}, {"level": 10, "superCash": 2}])", "elevator.bonus[1].level",
         "sorted"},
        {"/restaurant/bonus/0/superCash", "-1", "restaurant.bonus[0].superCash", "must not be negative"},
        {"/barrier", R"([{"unlockDuration": 600, "diamondToUnlock": 10, "reduceProcessTime": 120}])", "barrier",
         "needs 2 entries"},
        {"/kitchen/maxFloor", "16", "barrier", "needs 3 entries"},
        {"/barrier/1/unlockDuration", "0", "barrier[1].unlockDuration", "must be at least 1"},
        {"/skillRate/1/rate", "-5", "skillRate[1].rate", "must not be negative"},
        {"/skillRate/0/skill", "9", "skillRate[0].skill", "must be a skill"},
        // The kitchen's skills weigh nothing: drawing a kitchen manager would never end.
        {"/skillRate", R"([{"rate": 5, "skill": 4, "enableSprite": "", "disableSprite": ""},
                          {"rate": 0, "skill": 0, "enableSprite": "", "disableSprite": ""},
                          {"rate": 0, "skill": 2, "enableSprite": "", "disableSprite": ""}])",
         "skillRate", "kitchen floor"},
        // A weight of 1 on the last entry gets no roll, so the kitchen still draws nothing it may use.
        {"/skillRate", R"([{"rate": 5, "skill": 3, "enableSprite": "", "disableSprite": ""},
                          {"rate": 1, "skill": 0, "enableSprite": "", "disableSprite": ""}])",
         "skillRate", "kitchen floor"},
        {"/skillRate", R"([{"rate": 5, "skill": 1, "enableSprite": "", "disableSprite": ""}])", "skillRate",
         "the elevator"},
        {"/experienceRate", "[]", "experienceRate", "must not be empty"},
        {"/experienceRate/0/experience", "2", "experienceRate[1].experience", "lowest grade"},
        {"/experienceRate/1", nullptr, "experienceRate", "needs a grade above entry 0"},
        {"/experienceRate/0/rate", "-1", "experienceRate[0].rate", "must not be negative"},
        {"/experienceRate/1/textColor/g", "2", "experienceRate[1].textColor", "between 0 and 1"},
        {"/skillEffective/0/effective", "100", "skillEffective[0].effective", "percent"},
        {"/skillEffective/1/effective", "0", "skillEffective[1].effective", "must be at least 1"},
        {"/boost/boostIncomeMaxDuration", "0", "boost.boostIncomeMaxDuration", "must be at least 1"},
        {"/boost/boostIncomeEffective", "0", "boost.boostIncomeEffective", "must be at least 1"},
        {"/kitchen/maxLevel", "0", "kitchen.maxLevel", "must be at least 1"},
        {"/elevator/maxLevel", "0", "elevator.maxLevel", "must be at least 1"},
        {"/restaurant/maxLevel", "0", "restaurant.maxLevel", "must be at least 1"},
        {"/kitchen/maxFloor", "0", "kitchen.maxFloor", "must be at least 1"},
        // Counts that size what the game builds stop at the bounds a save is held to.
        {"/kitchen/maxFloor", "100001", "kitchen.maxFloor", "must be at most 1000"},
        {"/kitchen/barrierStep", "1073741824", "kitchen.barrierStep", "must be at most 1000"},
        {"/kitchen/maxLevel", "2147483647", "kitchen.maxLevel", "must be at most 1000000"},
        {"/elevator/maxLevel", "1000001", "elevator.maxLevel", "must be at most 1000000"},
        {"/restaurant/maxLevel", "1000001", "restaurant.maxLevel", "must be at most 1000000"},
        {"/kitchen/bonusTransporterLevel", HundredOnes(), "kitchen.bonusTransporterLevel", "at most 99 levels"},
        {"/restaurant/bonusWaiterLevel", HundredOnes(), "restaurant.bonusWaiterLevel", "at most 99 levels"},
        {"/kitchen/baseCookingTime", "0", "kitchen.baseCookingTime", "must be above 0"},
        {"/kitchen/baseWalkingSpeed", "-1.5", "kitchen.baseWalkingSpeed", "must be above 0"},
        {"/kitchen/unlockBarrierFactor", "0", "kitchen.unlockBarrierFactor", "must be above 0"},
        {"/kitchen/transporterCapacityFactor", "0", "kitchen.transporterCapacityFactor", "must be above 0"},
        {"/elevator/baseLoadingTime", "0", "elevator.baseLoadingTime", "must be above 0"},
        {"/elevator/baseMovementSpeed", "0", "elevator.baseMovementSpeed", "must be above 0"},
        {"/restaurant/baseLoadingTime", "0", "restaurant.baseLoadingTime", "must be above 0"},
        {"/restaurant/baseWalkingSpeed", "0", "restaurant.baseWalkingSpeed", "must be above 0"},
        {"/restaurant/loadFactor", "0", "restaurant.loadFactor", "must be above 0"},
        {"/general/dataName", R"("")", "general.dataName", "must not be empty"},
        {"/general/dataName", R"("../saves/game")", "general.dataName", "letters, digits"},
        {"/general/dataName", R"("my save")", "general.dataName", "letters, digits"},
        {"/general/startCash", "-1", "general.startCash", "must not be negative"},
        {"/kitchen/maxFloor", nullptr, "kitchen.maxFloor", "missing"},
        {"/kitchen/maxLevel", R"("ten")", "kitchen.maxLevel", "expected a whole number"},
        {"/kitchen/barrierStep", "2.5", "kitchen.barrierStep", "expected a whole number"},
        {"/elevator", "7", "elevator", "expected an object"},
        {"/freeCash", R"({"diamondBonus": 10})", "freeCash.watchAdLimited", "missing"},
    };
    for (const auto& c : cases) {
        JsonIO::Json tuning = ValidTuning();
        // The pointer splits into the parent's path and a last part. "/experienceRate/1" has the
        // parent experienceRate and the last part "1"; "/barrier" has the whole tree as its
        // parent.
        JsonIO::Json::json_pointer at(c.pointer);
        auto& parent = tuning[at.parent_pointer()];
        // A null value means removal, which is done through the parent: an array needs the last
        // part turned into an index, while an object takes it as a key. The JSON text "0" or "[]"
        // is a value like any other and is written in place.
        if (c.value)
            tuning[at] = JsonIO::Json::parse(c.value);
        else if (parent.is_array())
            parent.erase(parent.begin() + std::stoi(at.back()));
        else
            parent.erase(at.back());
        try {
            Configuration::FromText(tuning.dump(), "data/config.json");
            // Reached only when the load did not throw. The failure is recorded without leaving
            // the loop, so one run reports every row that was wrongly accepted.
            ADD_FAILURE() << c.pointer << " = " << (c.value ? c.value : "(removed)") << " was accepted";
        } catch (const Configuration::Error& e) {
            std::string message = e.what();
            EXPECT_EQ(e.field, c.field) << message;
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file and then the field. The problem itself is checked
            // as a part of the text, which leaves its wording free.
            EXPECT_EQ(message.rfind(std::string("data/config.json: ") + c.field + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(Configuration, OneViolationGivesTheExactMessage) {
    JsonIO::Json tuning = ValidTuning();
    tuning["kitchen"]["barrierStep"] = 0;
    // The other tests look at parts of a message; this one pins the whole text, and so also proves
    // that a single broken rule adds nothing about other fields.
    EXPECT_EQ(ErrorOf([&] { Configuration::FromText(tuning.dump(), "data/config.json"); }),
              "data/config.json: kitchen.barrierStep: must be at least 1");
}

TEST(Configuration, FilesThatAreNotTuning) {
    // The text stops after a key, so it cannot be parsed at all. The list further down is proper
    // JSON but not an object, and both must be refused with the file's name in front.
    std::string notJson = ErrorOf([] { Configuration::FromText("{ \"general\": ", "data/config.json"); });
    EXPECT_EQ(notJson.rfind("data/config.json: ", 0), 0u) << notJson;
    EXPECT_NE(notJson.find("not JSON"), std::string::npos) << notJson;
    std::string list = ErrorOf([] { Configuration::FromText("[1, 2]", "data/config.json"); });
    EXPECT_EQ(list.rfind("data/config.json: ", 0), 0u) << list;
    std::string missing = testing::TempDir() + "no_such_tuning.json";
    // The reason in brackets is the system's own text for a file that does not exist, so the name
    // must not be present in the temporary folder.
    EXPECT_EQ(ErrorOf([&] { Configuration::Load(missing); }), missing + ": cannot be opened (No such file or directory)");
}

// A tuning or scene file replaced by something that is no file (a link to an endless device,
// a named pipe) or by a huge one is refused at once, naming the file. Each load runs in a
// child process, so a reader that waits or reads for ever fails the test instead of hanging it.
TEST(Configuration, DataFilesThatAreNoFilesOrHugeAreRefusedAtOnce) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(testing::TempDir()) / ("chefstack-datafiles-" + std::to_string(::getpid()));
    // A folder left by an earlier run whose process had the same number would make the link and
    // the pipe fail to be created, as both need a free name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_symlink("/dev/zero", folder / "endless.json");
    // Opening a named pipe for reading normally waits until somebody opens it for writing, and
    // nobody does here. A loader that opens it before looking at its type would hang, which is why
    // the loads run in children.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0644), 0);
    // The file has to exist before it can be resized, so it is first created empty. Its 40 MiB are
    // well above the 16 MiB limit that the message states.
    std::ofstream(folder / "huge.json").close();
    fs::resize_file(folder / "huge.json", 40u * 1024u * 1024u);  // sparse: costs no disk
    GameRegistry::RegisterAll();
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"endless.json", "is not a regular file"}, {"pipe.json", "is not a regular file"},
                 {"huge.json", "is larger than 16 MiB"}};
    for (const auto& c : cases) {
        std::string path = (folder / c.file).string();
        std::string tuning = path + ": " + c.says;
        // The child's verdict comes back as its exit code, so the message is compared inside the
        // child: 0 stands for exactly the expected text, 1 for another message or for a load that
        // succeeded.
        auto loadTuning = InChild::Run([&] { return ErrorOf([&] { Configuration::Load(path); }) == tuning ? 0 : 1; });
        EXPECT_TRUE(loadTuning.finished && loadTuning.exitCode == 0) << "tuning " << c.file;
        // The scene names the part by its bare file name, and the folder is passed beside it. The
        // error must still show the full path, so the test also covers how the two are joined.
        std::string scene = "{\"name\":\"S\",\"objects\":[{\"include\":\"" + std::string(c.file) + "\"}]}";
        // The exit code tells the outcomes apart: 0 when the error names both the path and the
        // reason, 1 when it lacks one of them, and 2 when the scene loaded without an error.
        auto loadScene = InChild::Run([&] {
            try {
                SceneLoader::LoadText(scene, "Broken.json", folder.string());
            } catch (const JsonIO::Error& e) {
                std::string message = e.what();
                return message.find(path) != std::string::npos && message.find(c.says) != std::string::npos ? 0 : 1;
            }
            return 2;
        });
        EXPECT_TRUE(loadScene.finished && loadScene.exitCode == 0) << "scene part " << c.file;
    }
    // Removing the folder removes the link itself and not the device it points to.
    fs::remove_all(folder);
}

TEST(Configuration, LoadNamesTheFileItRead) {
    // Named per process: other runs of the suite may share the temporary folder.
    std::string path = testing::TempDir() + "broken_tuning_" + std::to_string(::getpid()) + ".json";
    JsonIO::Json tuning = ValidTuning();
    tuning["elevator"]["baseLoadingTime"] = 0;
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file. A named stream still open at the load below could leave part of the text
    // unwritten.
    std::ofstream(path) << tuning.dump(2);
    EXPECT_EQ(ErrorOf([&] { Configuration::Load(path); }), path + ": elevator.baseLoadingTime: must be above 0");
    std::remove(path.c_str());
}

// ---- the authored tuning ----

TEST(AuthoredTuning, LoadsAndValidates) {
    Configuration c = Configuration::Load(authoredPath);
    // The count must match exactly here, so the authored file has neither too few barrier entries
    // nor spare ones.
    EXPECT_EQ(c.barrier.size(), static_cast<std::size_t>(c.BarrierCount()));
    EXPECT_EQ(c.experienceRate.size(), 4u);
    // Every pair of skill and grade has its numbers.
    EXPECT_EQ(c.skillEffective.size(), 6u * 4u);
    // Together with the size of 24 above, finding each of the 6 times 4 pairs proves that each
    // occurs exactly once: a duplicate would leave another pair without an entry.
    for (int s = 0; s < 6; ++s)
        for (int g = 0; g < 4; ++g)
            EXPECT_TRUE(std::any_of(c.skillEffective.begin(), c.skillEffective.end(), [&](const auto& e) {
                return static_cast<int>(e.skill) == s && static_cast<int>(e.experience) == g;
            })) << "skill " << s << " grade " << g;
}

TEST(AuthoredTuning, HoldsExactlyTheFieldsOfTheRecord) {
    // Reading and writing back gives the very same tree: no misspelt key is silently ignored.
    JsonIO::Json authored = JsonIO::Parse(ReadFile(authoredPath));
    // The left side has been through the record and the right side is the raw file. A key the
    // record does not know is lost on the way and shows up as a difference in size or name; a
    // field missing from the file shows up in the same way.
    EXPECT_EQ(Difference(JsonIO::Write(Configuration::Load(authoredPath)), authored), "");
}

// A player who keeps every station busy (by hand at half the pace until it has a manager)
// and always buys what raises the line's bottleneck most for its price.
class PacingPlayer {
public:
    // The scene is made current before the GameProcess is created in it. The configuration is not
    // copied: gp keeps a pointer to the caller's object, so that object must outlive the player.
    // The tests declare it first, which makes it the last to be destroyed.
    explicit PacingPlayer(const Configuration& c) {
        Scene::SetCurrent(&scene);
        gp = scene.CreateObject("GameProcess")->AddComponent<GameProcess>();
        gp->configuration = const_cast<Configuration*>(&c);
        cash = c.general.startCash;
    }
    // The body runs before the members are destroyed, so the current scene is cleared while the
    // player's scene still exists and no pointer to it remains behind.
    ~PacingPlayer() { Scene::SetCurrent(nullptr); }

    // Seconds until the player owns `target` floors.
    int SecondsToFloors(int target, int limit) {
        // Each turn is one second: first everything worth buying is bought, then a second's income
        // is added. A target reached with the starting cash gives 0. When time runs out the limit
        // itself is returned, so a caller needs a limit above the longest time it accepts.
        for (int t = 0; t < limit; ++t) {
            while (BuyBest())
                if (static_cast<int>(floors.size()) >= target) return t;
            cash += Income();
        }
        return limit;
    }

    GameProcess* gp = nullptr;

private:
    static constexpr float chefWalk = 3, waiterWalk = 3;
    static constexpr double byHand = 0.5;

    // The levels and managers are parameters rather than the members, so that BuyBest can ask what
    // a changed copy would deliver. Both lists must have the same length, as one index serves
    // both.
    double Kitchen(const std::vector<int>& levels, const std::vector<bool>& managed) const {
        double sum = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            KitchenProperties p = gp->GetKitchenProperties(chefWalk, static_cast<int>(i), levels[i], 1);
            sum += p.transporter * p.totalExtraction * (managed[i] ? 1 : byHand);
        }
        return sum;
    }
    double Elevator(int level, bool managed) const {
        // The ride grows by 2 for each floor, so five floors give 10 and each new floor slows the
        // elevator. With no floor yet the count is taken as 1, which keeps the distance from being
        // zero.
        float distance = std::max<std::size_t>(1, floors.size()) * 2.0f;
        return gp->GetElevatorProperties(distance, level).transportation * (managed ? 1 : byHand);
    }
    double Counter(int level, bool managed) const {
        RestaurantProperties p = gp->GetRestaurantProperties(waiterWalk, level);
        return p.waiter * p.transportation * (managed ? 1 : byHand);
    }
    double Income() const {
        if (floors.empty()) return 0;
        // The stations work in a row, so the slowest sets the income: a kitchen at 10, an elevator
        // at 4 and a counter at 7 earn 4 a second.
        return std::min({Kitchen(floors, managers), Elevator(elevator, elevatorManager), Counter(counter, counterManager)});
    }

    // A possible purchase: what it costs, how much output per second it adds to its station, and
    // the action that applies it. The price is taken from the cash by BuyBest, not by the action.
    struct Option {
        double price, gain;
        std::function<void()> buy;
    };

    // Gathers the purchases that help the slowest station, picks the one with the most gain for
    // its price and buys it if the cash allows. Otherwise it returns false even if a cheaper one
    // is affordable: the player saves for the best choice, and SecondsToFloors moves on a second.
    bool BuyBest() {
        std::vector<Option> options;
        int n = static_cast<int>(floors.size());
        // Floors and managers grow together, which keeps the two lists at the same length. A new
        // floor starts at level 1 and without a manager.
        auto newFloor = [this] { floors.push_back(1); managers.push_back(false); };
        if (n == 0) {
            // Before the first floor there is nothing else to buy. The gain of 1 only fills the
            // field, since a single option wins whatever its ratio is.
            options.push_back({gp->GetFloorPrice(0), 1, newFloor});
        } else {
            double k = Kitchen(floors, managers), e = Elevator(elevator, elevatorManager), w = Counter(counter, counterManager);
            double least = std::min({k, e, w});
            // Comparing doubles for equality is sound here because least is a copy of one of the
            // three values. On a tie the elevator goes first, then the counter, and the kitchen
            // last.
            if (least == e) {
                options.push_back({gp->GetUpgradePrice(elevator, 1, 0, Location::Elevator, 0),
                                   Elevator(elevator + 1, elevatorManager) - e, [this] { ++elevator; }});
                // A manager lifts the station from half pace to full pace, so the gain equals the
                // present output: an elevator delivering 4 by hand would deliver 8, which adds 4.
                // The counter's manager below is valued in the same way.
                if (!elevatorManager)
                    options.push_back({gp->GetManagerPrice(0, Location::Elevator), e, [this] { elevatorManager = true; }});
            } else if (least == w) {
                options.push_back({gp->GetUpgradePrice(counter, 1, 0, Location::Restaurant, 0),
                                   Counter(counter + 1, counterManager) - w, [this] { ++counter; }});
                if (!counterManager)
                    options.push_back({gp->GetManagerPrice(0, Location::Restaurant), w, [this] { counterManager = true; }});
            } else {
                for (int i = 0; i < n; ++i) {
                    // The upgrade is tried on a copy, and the gain is the kitchen's total with the
                    // copy minus the total now. The real level changes only if this option is
                    // bought.
                    auto levels = floors;
                    ++levels[i];
                    options.push_back({gp->GetUpgradePrice(floors[i], 1, 0, Location::Kitchen, i),
                                       Kitchen(levels, managers) - k, [this, i] { ++floors[i]; }});
                    if (!managers[i]) {
                        auto managed = managers;
                        managed[i] = true;
                        // The price depends on how many kitchen managers have been hired, not on
                        // the floor, so hired goes up with each purchase. The gain is worked out
                        // from the whole kitchen because only this floor goes to full pace.
                        options.push_back({gp->GetManagerPrice(hired, Location::Kitchen), Kitchen(floors, managed) - k,
                                           [this, i] { managers[i] = true; ++hired; }});
                    }
                }
                // The index n is that of the floor not yet owned. Its output is counted at half
                // pace because it comes without a manager.
                KitchenProperties next = gp->GetKitchenProperties(chefWalk, n, 1, 1);
                options.push_back({gp->GetFloorPrice(n), next.transporter * next.totalExtraction * byHand, newFloor});
            }
        }
        // Every branch above adds at least one option, so the result can be used without a check
        // for an empty list. By ratio, a gain of 6 for 30 beats a gain of 10 for 100, as 0.2 is
        // more than 0.1.
        auto best = std::max_element(options.begin(), options.end(),
                                     [](const Option& a, const Option& b) { return a.gain / a.price < b.gain / b.price; });
        if (cash < best->price) return false;
        cash -= best->price;
        best->buy();
        return true;
    }

    Scene scene{"Pacing"};
    double cash = 0;
    std::vector<int> floors;
    std::vector<bool> managers;
    int elevator = 1, counter = 1, hired = 0;
    bool elevatorManager = false, counterManager = false;
};

TEST(AuthoredTuning, NewPlayerBuysTheFirstFloorAndUpgradesWithinAMinute) {
    Configuration c = Configuration::Load(authoredPath);
    // The player buys nothing in this test; it only provides a GameProcess set up with the tuning.
    // The pointer taken from it is valid as long as the player is.
    PacingPlayer player(c);
    GameProcess* gp = player.gp;
    double floorPrice = gp->GetFloorPrice(0);
    // An assertion and not an expectation: if the starting cash did not cover the first floor, the
    // remainder used below would be negative and the later checks would mean nothing.
    ASSERT_GE(c.general.startCash, floorPrice);

    // What the line of one floor delivers at level 1 with everything worked by hand at half pace.
    KitchenProperties chef = gp->GetKitchenProperties(3, 0, 1, 1);
    // The elevator's distance of 2 is what the player above uses for a single floor. Taking the
    // smallest of the three and halving it gives the pace of the slowest station worked by hand.
    double line = std::min({chef.totalExtraction, gp->GetElevatorProperties(2, 1).transportation,
                            gp->GetRestaurantProperties(3, 1).transportation}) / 2;
    double cheapest = std::min({gp->GetUpgradePrice(1, 1, 0, Location::Kitchen, 0),
                                gp->GetUpgradePrice(1, 1, 0, Location::Elevator, 0),
                                gp->GetUpgradePrice(1, 1, 0, Location::Restaurant, 0)});
    double left = c.general.startCash - floorPrice;
    // What has to be earned is the price less the cash left after buying the floor. With a price
    // of 50, 20 left and a line of 0.5 a second, the missing 30 take exactly 60 seconds and just
    // pass. Enough cash at once makes the difference negative, which passes too.
    EXPECT_LE(cheapest - left, 60 * line) << "first upgrade " << cheapest << ", line " << line << "/s";
    // Checked apart from the cash left over: the first kitchen upgrade may cost at most what the
    // chef produces in a minute at full pace.
    EXPECT_LE(gp->GetUpgradePrice(1, 1, 0, Location::Kitchen, 0), 60 * chef.totalExtraction);
}

TEST(AuthoredTuning, FirstBarrierComesAfterAboutAQuarterHour) {
    Configuration c = Configuration::Load(authoredPath);
    PacingPlayer player(c);
    // The limit of an hour lies well beyond the 20 minutes allowed, so a player who never gets
    // there returns 3600 and fails the upper bound instead of looping on.
    int seconds = player.SecondsToFloors(c.kitchen.barrierStep, 3600);
    EXPECT_GE(seconds, 6 * 60);
    EXPECT_LE(seconds, 20 * 60);
}

TEST(AuthoredTuning, PricesAndOutputGrowSmoothlyToTheLastFloor) {
    Configuration c = Configuration::Load(authoredPath);
    PacingPlayer player(c);
    GameProcess* gp = player.gp;
    // The steepest step allowed is one floor that also lies behind a new barrier, so both factors
    // are multiplied: 4.5 and 2.5 would give 11.25. The product is taken in double to match the
    // prices.
    double step = static_cast<double>(c.kitchen.unlockPriceFactor) * c.kitchen.unlockBarrierFactor;
    for (int floor = 1; floor < c.kitchen.maxFloor; ++floor) {
        double ratio = gp->GetFloorPrice(floor) / gp->GetFloorPrice(floor - 1);
        EXPECT_GT(ratio, 1) << "floor " << floor;
        // The extra thousandth absorbs rounding, since the factors are held in single precision
        // and a step across a barrier may come out a little above their product.
        EXPECT_LE(ratio, step * 1.001) << "floor " << floor;
        // A deeper floor's chef earns more, so every new floor is worth its price.
        EXPECT_GT(gp->GetKitchenProperties(3, floor, 1, 1).totalExtraction,
                  gp->GetKitchenProperties(3, floor - 1, 1, 1).totalExtraction)
            << "floor " << floor;
    }
    // Prices stay finite and within the short notation's suffixes at the very top.
    double top = gp->GetUpgradePrice(1, c.kitchen.maxLevel - 1, 0, Location::Kitchen, c.kitchen.maxFloor - 1);
    // The price is that of taking the last floor from level 1 to the highest level in one
    // purchase. The comparison also fails for infinity and for a value that is not a number, so it
    // covers finiteness as well.
    EXPECT_LT(top, 1e90);
}

}  // namespace
