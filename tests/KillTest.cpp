// A phone kills a game in the background without warning, at any instruction. Here a child
// copy of this test program saves a growing game into a file store again and again and is
// killed at random moments, hundreds of times; after every kill the store must open with the
// last save the child finished, or the one it was finishing, whole, never torn or empty.
//
// CHEF_KILLTEST_KILLS and CHEF_KILLTEST_SECONDS set how many kills a run makes and how long
// it may take at most. The everyday run makes a few hundred (fewer under the sanitizers);
// KillTest.LONG_ThousandKills, under the ctest label `long`, makes a thousand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Assets/Scripts/Database.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "tests/InChild.h"
#include "tests/LogCapture.h"
#include "tests/LongRun.h"


namespace fs = std::filesystem;

namespace {

const char* const saveKey = "ChefStackSave";
const char* const sequenceKey = "sequence";
// The child finds its folder and the pipe it reports on in these.
const char* const folderVariable = "CHEF_KILLTEST_FOLDER";
const char* const reportVariable = "CHEF_KILLTEST_REPORT_FD";
// The run's size, from whoever starts the test.
const char* const killsVariable = "CHEF_KILLTEST_KILLS";
const char* const secondsVariable = "CHEF_KILLTEST_SECONDS";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

// A positive whole number from the environment, or `fallback` when the variable is not set.
// Anything else there fails the test rather than quietly running some other size.
int FromEnvironment(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > 1000000) {
        ADD_FAILURE() << variable << "=" << text << " is not a positive whole number; using " << fallback;
        return fallback;
    }
    return static_cast<int>(value);
}

// Save number n: a game with more floors and managers as n grows (and back to small every
// few hundred saves), written by the game's own JSON writer. The same n always gives the
// same text, so the parent can tell exactly which save it finds.
Database GameNumber(int n) {
    Database game;
    game.cash = n * 1.5 + 0.1;
    game.diamond = n;
    game.freeCashData.lastTimeWatchAd = game.freeCashData.lastTimeGetFree = "06/01/2026 12:00:00";
    Restaurant& place = game.restaurant.emplace_back();
    place.dateTime = "06/01/2026 12:00:00";
    place.elevator.level = 1 + n % 40;
    place.restaurant.level = 1 + n % 30;
    place.barrier.nextBarrierFloor = 5;
    int floors = 1 + n % 240;
    for (int k = 0; k < floors; ++k) place.kitchen.push_back({1 + (n + k) % 50, k, k * 0.37 + n});
    for (int m = 0; m < n % 90; ++m) {
        ManagerProfile profile;
        profile.assign = m % 3 == 0;
        profile.price = 1000.0 * (m + 1) + n;
        profile.kitchenFloor = m % floors;
        profile.lastActive = m % 2 ? "06/01/2026 12:00:00" : "";
        profile.location = static_cast<Location>(m % 3);
        profile.experience = static_cast<Experience>(m % 4);
        place.profile.push_back(profile);
    }
    for (int i = 0; i < n % 7; ++i) game.item.push_back({60 * (i + 1), 2 + i, 1 + n % 5});
    for (int t = 0; t < n % 12; ++t) game.tutorialCompleted.push_back(t);
    return game;
}

std::string TextNumber(int n) { return JsonIO::ToText(GameNumber(n)); }

// ---- the child: save, report, save again, until killed ----

[[noreturn]] void SaveUntilKilled(const std::string& folder, int reportFd) {
    FilePreferenceStore store(folder);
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
        InChild::Report(reportFd, "saved " + std::to_string(n));
    }
}

// ---- the parent ----

int NumberIn(const std::string& line, const std::string& word) {
    if (line.rfind(word + " ", 0) != 0) return -1;
    return std::atoi(line.c_str() + word.size() + 1);
}

std::string Contents(const fs::path& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

// What a kill left behind, opened the way the game opens it. `known` is the newest save
// known to be complete; the store must hold it or the one after it. Returns the number found.
int CheckStore(const fs::path& folder, int known, const std::string& context) {
    LogCapture log;
    FilePreferenceStore store(folder.string());
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0) << context << "\n" << log.All();
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
            << context << ": a store file was found damaged and set aside: " << entry.path();

    int found = store.GetInt(sequenceKey, 0);
    EXPECT_TRUE(found == known || found == known + 1)
        << context << ": the store holds save " << found << ", the last finished save is " << known;
    if (found == 0) {
        EXPECT_FALSE(store.HasKey(saveKey)) << context;
        return found;
    }
    std::string text = store.GetString(saveKey);
    EXPECT_EQ(text, TextNumber(found)) << context << ": save " << found << " is not whole";
    EXPECT_NO_THROW(Database::FromText(text)) << context;
    // The version before it is a whole save too: the one before, or the same one when the
    // kill came between keeping the previous version and putting the new file in place.
    if (auto before = store.PreviousString(saveKey)) {
        EXPECT_TRUE(*before == TextNumber(found - 1) || *before == text)
            << context << ": the previous version of save " << found << " is not a whole save";
    } else {
        EXPECT_EQ(found, 1) << context << ": save " << found << " has no previous version";
    }
    return found;
}

}  // namespace

// The child's part; it runs only when the test below starts this program for it.
TEST(KillTest, DISABLED_SavesUntilKilled) {
    const char* folder = std::getenv(folderVariable);
    const char* fd = std::getenv(reportVariable);
    if (!folder || !fd) GTEST_SKIP() << "runs only as the child of KillTest.SavesSurviveKillsAtRandomMoments";
    SaveUntilKilled(folder, std::atoi(fd));
}

namespace {

// Kills the saving child `wantedKills` times, or as often as `budget` allows, checking the
// store after every kill.
void KillAndCheck(int wantedKills, std::chrono::seconds budget) {
    using Clock = std::chrono::steady_clock;

    fs::path root = fs::temp_directory_path() / ("chefstack-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::path folder = root / "store";
    fs::create_directories(folder);
    fs::path childLog = root / "child.log";
    std::mt19937 random(20260601);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);

    int known = 0;  // newest save known to be complete
    int kills = 0, loads = 0, savesSeen = 0, inFlightFound = 0;
    auto start = Clock::now();
    while (kills < wantedKills && Clock::now() - start < budget && !::testing::Test::HasFailure()) {
        InChild::Program child("KillTest.DISABLED_SavesUntilKilled", childLog.string(), "CHEF_KILLTEST_",
                               {std::string(folderVariable) + "=" + folder.string()}, reportVariable);
        auto opened = child.ReadLines(Clock::now() + std::chrono::seconds(20), true);
        ASSERT_FALSE(opened.empty()) << "the child never opened the store:\n" << Contents(childLog);
        int openedAt = NumberIn(opened[0], "open");
        ASSERT_TRUE(openedAt == known || openedAt == known + 1) << opened[0] << ", the last finished save is " << known;
        ++loads;
        known = openedAt;

        // Let it save for a random while, then kill it without warning.
        auto killAt = Clock::now() + std::chrono::microseconds(delayMicroseconds(random));
        auto lines = child.ReadLines(killAt, false);
        int status = child.Kill();
        // Whatever it reported before dying is still in the pipe.
        auto rest = child.ReadLines(Clock::now() + std::chrono::seconds(5), false);
        lines.insert(lines.begin(), opened.begin() + 1, opened.end());
        lines.insert(lines.end(), rest.begin(), rest.end());
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (status " << status << "):\n" << Contents(childLog);
        ++kills;
        for (const auto& line : lines) {
            ASSERT_EQ(NumberIn(line, "failed"), -1) << "the child could not save:\n" << Contents(childLog);
            int saved = NumberIn(line, "saved");
            if (saved < 0) continue;
            ASSERT_EQ(saved, known + 1) << "the child reported save " << saved << " after " << known;
            known = saved;
            ++savesSeen;
        }

        int found = CheckStore(folder, known, "after kill " + std::to_string(kills));
        ++loads;
        if (found == known + 1) ++inFlightFound;
        known = found;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("[ KillTest ] %d kills, %d loads checked, %d saves completed (%d found finished but unreported), %.1f s\n",
                kills, loads, savesSeen, inFlightFound, seconds);
    EXPECT_GE(kills, std::min(wantedKills, 100)) << "too few kills in the " << budget.count() << " s allowed to say much";
    // Most kills must land while saving, not while the child starts.
    EXPECT_GE(savesSeen, kills / 4) << "the child hardly ever finished a save";
    fs::remove_all(root);
}

}  // namespace

TEST(KillTest, SavesSurviveKillsAtRandomMoments) {
    KillAndCheck(FromEnvironment(killsVariable, sanitized ? 100 : 200),
                 std::chrono::seconds(FromEnvironment(secondsVariable, 120)));
}

TEST(KillTest, LONG_ThousandKills) {
    CHEF_SKIP_UNLESS_LONG_RUN();
    KillAndCheck(FromEnvironment(killsVariable, 1000), std::chrono::seconds(FromEnvironment(secondsVariable, 900)));
}
