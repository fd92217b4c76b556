// Two games started on one store folder: the first holds it and saves, the second must say
// so and never write. Here two child copies of this test program open the same folder, one
// after the other; the second must be refused and its save must fail, while the parent reads
// the store file again and again as the first saves, and then both are killed at random
// moments, in random order. Every reading and the store after every round must be whole:
// never empty, torn or set aside as unreadable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Assets/Scripts/Database.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "tests/InChild.h"
#include "tests/LongRun.h"

namespace fs = std::filesystem;

namespace {

const char* const saveKey = "ChefStackSave";
const char* const sequenceKey = "sequence";
const char* const folderVariable = "CHEF_TWOGAMES_FOLDER";
const char* const reportVariable = "CHEF_TWOGAMES_REPORT_FD";

// Save number n: a restaurant that grows with n, so that saves differ in size.
std::string TextNumber(int n) {
    Database game;
    game.cash = n * 2.5 + 0.25;
    game.diamond = n;
    game.freeCashData.lastTimeWatchAd = game.freeCashData.lastTimeGetFree = "06/01/2026 12:00:00";
    Restaurant& place = game.restaurant.emplace_back();
    place.dateTime = "06/01/2026 12:00:00";
    place.barrier.nextBarrierFloor = 5;
    for (int k = 0; k < 1 + n % 150; ++k) place.kitchen.push_back({1 + (n + k) % 40, k, k * 0.5 + n});
    return JsonIO::ToText(game);
}

// ---- a child: a game on the folder ----

[[noreturn]] void PlayUntilKilled(const std::string& folder, int reportFd) {
    FilePreferenceStore store(folder);
    if (store.readOnly()) {
        InChild::Report(reportFd, "refused");
        store.SetString(saveKey, "the second game's save");
        store.SetInt(sequenceKey, -1);
        InChild::Report(reportFd, store.Save() ? "wrote" : "kept out");
        while (true) ::pause();
    }
    int n = store.GetInt(sequenceKey, 0);
    InChild::Report(reportFd, "open " + std::to_string(n));
    while (true) {
        ++n;
        store.SetString(saveKey, TextNumber(n));
        store.SetInt(sequenceKey, n);
        if (!store.Save()) {
            InChild::Report(reportFd, "failed " + std::to_string(n));
            std::_Exit(3);
        }
    }
}

// ---- the parent ----

int NumberIn(const std::string& line, const std::string& word) {
    if (line.rfind(word + " ", 0) != 0) return -1;
    return std::atoi(line.c_str() + word.size() + 1);
}

// The store file as a reader sees it while a game saves: absent before the first save,
// otherwise a whole store whose save is the one its sequence number names.
bool WholeWhileSaving(const fs::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemoryPreferenceStore seen;
    if (!seen.Deserialize(text)) {
        problem = "a torn or empty store file (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    int n = seen.GetInt(sequenceKey, 0);
    if (n <= 0 || seen.GetString(saveKey) != TextNumber(n)) {
        problem = "save " + std::to_string(n) + " is not whole";
        return false;
    }
    return true;
}

}  // namespace

// The child's part; it runs only when the test below starts this program for it.
TEST(TwoGamesTest, DISABLED_PlaysUntilKilled) {
    const char* folder = std::getenv(folderVariable);
    const char* fd = std::getenv(reportVariable);
    if (!folder || !fd) GTEST_SKIP() << "runs only as a child of TwoGamesTest.LONG_OneFolderTwoGames";
    PlayUntilKilled(folder, std::atoi(fd));
}

TEST(TwoGamesTest, LONG_OneFolderTwoGames) {
    CHEF_SKIP_UNLESS_LONG_RUN();
    const int rounds = 300;
    fs::path root = fs::temp_directory_path() / ("chefstack-twogames-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::path folder = root / "store";
    fs::create_directories(folder);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> savingMicroseconds(0, 30000);
    std::uniform_int_distribution<int> gapMicroseconds(0, 3000);
    std::bernoulli_distribution coin(0.5);

    int known = 0, refused = 0, readings = 0, kills = 0;
    for (int round = 1; round <= rounds && !HasFailure(); ++round) {
        std::string where = "round " + std::to_string(round);
        // A game on the folder, this program again running the child above.
        auto game = [&] {
            return InChild::Program("TwoGamesTest.DISABLED_PlaysUntilKilled", (root / "children.log").string(),
                                    "CHEF_TWOGAMES_", {std::string(folderVariable) + "=" + folder.string()},
                                    reportVariable);
        };
        InChild::Program first = game();
        std::string opened = first.NextLine();
        int at = NumberIn(opened, "open");
        ASSERT_GE(at, known) << where << ": the first game said '" << opened << "'";
        known = at;

        // The second game comes while the first saves: it is refused and writes nothing.
        InChild::Program second = game();
        ASSERT_EQ(second.NextLine(), "refused") << where;
        ++refused;
        ASSERT_EQ(second.NextLine(), "kept out") << where << ": the second game's save went through";

        // Meanwhile a reader finds only whole files, however often it looks.
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(savingMicroseconds(random));
        do {
            std::string problem;
            ASSERT_TRUE(WholeWhileSaving(folder / "prefs.json", problem)) << where << ": " << problem;
            ++readings;
        } while (std::chrono::steady_clock::now() < until);

        // Both die without warning, in either order.
        InChild::Program& one = coin(random) ? first : second;
        InChild::Program& other = &one == &first ? second : first;
        one.Kill();
        std::this_thread::sleep_for(std::chrono::microseconds(gapMicroseconds(random)));
        other.Kill();
        kills += 2;
        for (std::string line; !(line = first.NextLine(0)).empty();)
            ASSERT_EQ(NumberIn(line, "failed"), -1) << where << ": the first game could not save";

        // What is left opens whole, with the first game's saves and nothing of the second's.
        std::string errors;
        Log::Sink previous = Log::SetSink([&](const std::string& level, const std::string& line) {
            if (level != "info") errors += level + ": " + line + "\n";
        });
        {
            FilePreferenceStore store(folder.string());
            Log::SetSink(previous);
            EXPECT_EQ(errors, "") << where;
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
                    << where << ": " << entry.path();
            int found = store.GetInt(sequenceKey, 0);
            EXPECT_GE(found, known) << where;
            if (found > 0) {
                EXPECT_EQ(store.GetString(saveKey), TextNumber(found)) << where;
            }
            known = found;
        }
    }
    std::printf("[ TwoGamesTest ] %d rounds, %d kills, %d second games refused, %d readings while saving, last save %d\n",
                rounds, kills, refused, readings, known);
    fs::remove_all(root);
}
