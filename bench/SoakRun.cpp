// Thirty days of play in one sitting, headless: a restaurant with a manager on every station,
// every skill activated again as soon as it is ready, the video boost and item boosts kept
// running, the barrier timer running, the game sent to the background once a day. Afterwards
// the record holds no NaN, no infinity and no negative stock, memory at day 30 is what it was
// at day 1, and save -> load -> save gives the same text.
// The figures go to stdout day by day; any fault ends the run as a benchmark error.
//
//     chefstack_bench --benchmark_filter=SoakRun             (CHEF_SOAK_DAYS=30, CHEF_SOAK_FRAME=0.0333)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/BoostManager.h"
#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

double Setting(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : fallback;
}

// ---- memory ----

// VmRSS and VmHWM of this process, in KiB.
struct Memory {
    long rss = 0;
    long peak = 0;
};

Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::atol(line.c_str() + 6);
    }
    return m;
}

// ---- the record ----

template <class>
inline constexpr bool isList = false;
template <class E>
inline constexpr bool isList<std::vector<E>> = true;

// Walks a record through its list of fields and names every number that is not finite.
struct FiniteCheck {
    std::string path;
    std::vector<std::string>* faults;

    template <class T>
    void operator()(const char* name, T& value) {
        Visit(value, path.empty() ? std::string(name) : path + "." + name);
    }
    template <class T>
    void operator()(const char* name, T& value, JsonIO::AddedIn) {
        (*this)(name, value);
    }

    template <class T>
    void Visit(T& value, const std::string& at) {
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) faults->push_back(at + " = " + std::to_string(value));
        } else if constexpr (isList<T>) {
            for (std::size_t i = 0; i < value.size(); ++i) Visit(value[i], at + "[" + std::to_string(i) + "]");
        } else if constexpr (JsonIO::Record<T>) {
            FiniteCheck inner{at, faults};
            value.Fields(inner);
        }
    }
};

// What must hold at every check: finite numbers, no stock below zero, timers not negative.
std::vector<std::string> Faults(Database& record) {
    std::vector<std::string> faults;
    FiniteCheck check{"", &faults};
    record.Fields(check);
    Restaurant& place = record.current();
    for (const KitchenData& floor : place.kitchen)
        if (floor.cash < 0) faults.push_back("floor " + std::to_string(floor.floor) + " stock " + std::to_string(floor.cash));
    if (place.elevator.cash < 0) faults.push_back("elevator stock " + std::to_string(place.elevator.cash));
    if (record.cash < 0) faults.push_back("cash " + std::to_string(record.cash));
    if (place.boost.boostRemaining < 0) faults.push_back("video boost seconds " + std::to_string(place.boost.boostRemaining));
    for (const ManagerProfile& p : place.profile)
        if (p.remainingTime < 0) faults.push_back("manager seconds " + std::to_string(p.remainingTime));
    return faults;
}

// Some weeks of play: floors up to the barrier whose timer runs, levels well above the start,
// a manager on every floor, the elevator and the counter, and every tutorial step done.
std::string SoakSave(const Configuration& config) {
    Database game(config);
    game.cash = 5e6;
    game.diamond = 200;
    game.tutorialCompleted = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    game.item = {{600, 2, 5}, {1800, 3, 5}};
    Restaurant& place = game.current();
    int step = config.kitchen.barrierStep;
    int floors = std::min(config.kitchen.maxFloor - 1, 5 * step);
    floors -= floors % step;
    for (int k = 0; k < floors; ++k) place.kitchen.push_back({std::min(config.kitchen.maxLevel, 40 + k), k, 0});
    place.elevator = {std::min(config.elevator.maxLevel, 60), 0};
    place.restaurant.level = std::min(config.restaurant.maxLevel, 60);
    // A barrier timer long enough to run through the whole soak.
    place.barrier = {BarrierState::Process, std::numeric_limits<int>::max() / 2, floors};
    place.boost.boostRemaining = config.boost.boostIncomeDuration;
    place.boost.boosts = {{600, 2, 600}};
    const ManagerSkill kitchenSkills[] = {ManagerSkill::UpgradeCost, ManagerSkill::WalkingSpeed, ManagerSkill::CookingSpeed};
    auto hire = [&](Location where, ManagerSkill skill, int floor, int n) {
        ManagerProfile p;
        p.assign = true;
        p.price = 1000.0 * (n + 1);
        p.kitchenFloor = floor;
        p.location = where;
        p.skill = skill;
        p.experience = static_cast<Experience>(n % 4);
        place.profile.push_back(p);
    };
    for (int k = 0; k < floors; ++k) hire(Location::Kitchen, kitchenSkills[k % 3], k, k);
    hire(Location::Elevator, ManagerSkill::MovementSpeed, 0, floors);
    hire(Location::Restaurant, ManagerSkill::LoadExpansion, 0, floors + 1);
    place.kitchenRecruitment = floors;
    place.elevatorRecruitment = place.restaurantRecruitment = 1;
    return JsonIO::ToText(game);
}

// Where two texts part, with a little of each.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    std::size_t from = at > 60 ? at - 60 : 0;
    return "byte " + std::to_string(at) + ": '" + a.substr(from, 120) + "' became '" + b.substr(from, 120) + "'";
}

// A save as the game saves it again right after starting on it, set beside what it did
// save. Starting changes two things by design: the boost and barrier countdowns take their
// first second at once, and a manager's phase is measured again from its stamp, which holds
// whole seconds only, so it may come out one second apart. Everything else must be the same.
std::string RestartDifference(const std::string& before, const std::string& after) {
    try {
        Database expected = Database::FromText(before);
        Database found = Database::FromText(after);
        BoostData& boost = expected.current().boost;
        if (boost.boostRemaining > 0) --boost.boostRemaining;
        for (Boost& b : boost.boosts) --b.remaining;
        std::erase_if(boost.boosts, [](const Boost& b) { return b.remaining <= 0; });
        BarrierData& barrier = expected.current().barrier;
        if (barrier.state == BarrierState::Process && barrier.unlockRemaining > 0) --barrier.unlockRemaining;
        auto& was = expected.current().profile;
        auto& now = found.current().profile;
        for (auto w = was.begin(), n = now.begin(); w != was.end() && n != now.end(); ++w, ++n)
            if (std::abs(w->remainingTime - n->remainingTime) <= 1) n->remainingTime = w->remainingTime;
        std::string a = JsonIO::ToText(expected), b = JsonIO::ToText(found);
        return a == b ? std::string() : FirstDifference(a, b);
    } catch (const JsonIO::Error& e) {
        return std::string("unreadable: ") + e.what();
    }
}

// ---- the game ----

struct Soak {
    MemoryPreferenceStore store;
    HeadlessBackend backend;
    std::unique_ptr<Application> app;
    std::string key;
    long warnings = 0;
    long errors = 0;
    std::string firstProblem;

    explicit Soak(float frameTime) : backend(frameTime) {}

    // Starts the game scene; what went wrong, if it did not start.
    std::string Start() {
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = "/tmp";
        app = std::make_unique<Application>(backend, store, settings);
        try {
            app->LoadScene("Game");
        } catch (const JsonIO::Error& e) {
            app.reset();
            return e.what();
        }
        return "";
    }

    // Game time passes, and the local clock with it frame by frame, as it does for a player:
    // the stamps of phase changes must be the moments they happened.
    void Play(double seconds) {
        double end = Time::time + seconds;
        while (Time::time < end && !app->quitting()) {
            double before = Time::time;
            app->Frame();
            Clock::Advance(std::chrono::duration<double>(Time::time - before));
        }
    }

    std::vector<ManagerController*> Slots() const {
        std::vector<ManagerController*> slots;
        GameManager* game = GameManager::Instance();
        for (KitchenController* floor : game->kitchenController)
            if (floor && floor->managerController) slots.push_back(floor->managerController);
        if (game->elevator && game->elevator->managerController) slots.push_back(game->elevator->managerController);
        if (game->restaurant && game->restaurant->managerController) slots.push_back(game->restaurant->managerController);
        return slots;
    }

    // What a busy player does: every ready skill activated, the video boost topped up, an
    // item boost used whenever none runs, a barrier whose timer ran out opened.
    void KeepTimersRunning() {
        BarrierController* barrier = GameManager::Instance()->barrier;
        if (barrier && barrier->barrierData && barrier->barrierData->state == BarrierState::Unlocked)
            barrier->UnlockBarrierFinal();
        for (ManagerController* slot : Slots())
            if (slot->hasManager && slot->managerProfile && slot->managerProfile->state == ManagerState::Ready)
                slot->ManagerActivate();
        BoostManager* boost = BoostManager::instance;
        if (!boost || !boost->boostData || !boost->configuration) return;
        const auto& tuning = boost->configuration->boost;
        if (boost->boostData->boostRemaining + tuning.boostIncomeDuration <= tuning.boostIncomeMaxDuration)
            boost->GetRWBoost();
        if (boost->boostData->boosts.empty()) boost->AddBoostItem({600, 2, 600});
    }

    // Every object of the scene, shown or hidden: a count that grows day by day is a leak.
    std::size_t ObjectCount() const {
        std::size_t count = 0;
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            ++count;
            for (const auto& child : o.Children()) visit(*child);
        };
        for (const auto& root : app->scene()->Roots()) visit(*root);
        return count;
    }

    Database& record() const { return DataManager::Instance()->database; }
    std::string Saved() const { return store.GetString(key); }
};

std::tm LocalNoon() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 1;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return t;
}

void SoakRun(benchmark::State& state) {
    const double days = Setting("CHEF_SOAK_DAYS", 30);
    const float frameTime = static_cast<float>(Setting("CHEF_SOAK_FRAME", 1.0 / 30.0));
    GameRegistry::RegisterAll();
    std::tm noon = LocalNoon();
    Clock::Set(std::chrono::system_clock::from_time_t(std::mktime(&noon)));
    TuningAsset::Override(nullptr);
    const Configuration& config = *TuningAsset::Load("config.json");

    for (auto _ : state) {
        Soak soak(frameTime);
        soak.key = config.general.dataName;
        soak.store.SetString(soak.key, SoakSave(config));
        Log::Sink previousSink = Log::SetSink([&](const std::string& level, const std::string& line) {
            if (level == "warning") ++soak.warnings;
            if (level == "error") ++soak.errors;
            if (level != "info" && soak.firstProblem.empty()) soak.firstProblem = level + ": " + line;
        });
        auto wallStart = std::chrono::steady_clock::now();
        if (std::string problem = soak.Start(); !problem.empty()) {
            Log::SetSink(previousSink);
            state.SkipWithError(("the game did not start: " + problem).c_str());
            return;
        }

        Memory dayOne, last;
        std::vector<std::string> faults;
        double cashAtDayOne = 0;
        const long minutes = std::lround(days * 24 * 60);
        for (long minute = 1; minute <= minutes && faults.empty(); ++minute) {
            soak.Play(60);
            soak.KeepTimersRunning();
            // The headless backend keeps a log of every sound for tests; it is no part of the game.
            soak.backend.sound.played.clear();
            if (minute % 60 == 0) faults = Faults(soak.record());
            if (minute % (24 * 60) != 0 && minute != minutes) continue;
            // The player puts the phone away for a moment once a day: the game saves.
            soak.app->SetBackground(true);
            soak.app->SetBackground(false);
            last = ReadMemory();
            std::printf("SoakRun: day %ld: VmRSS %ld KiB, VmHWM %ld KiB, %zu objects, %zu timed steps, %zu bytes saved\n",
                        minute / (24 * 60), last.rss, last.peak, soak.ObjectCount(), soak.app->scene()->scheduler().Count(),
                        soak.Saved().size());
            std::fflush(stdout);
            if (minute == 24 * 60 || (minute == minutes && minutes < 24 * 60)) {
                dayOne = last;
                cashAtDayOne = soak.record().cash;
            }
            if (!faults.empty()) faults.insert(faults.begin(), "minute " + std::to_string(minute) + ":");
        }
        double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        // Save -> load -> save: the record's own text, and the game started again on it.
        DataManager::Instance()->SaveDatabase();
        std::string saved = soak.Saved();
        std::string reread;
        try {
            reread = JsonIO::ToText(Database::FromText(saved));
        } catch (const JsonIO::Error& e) {
            reread = std::string("unreadable: ") + e.what();
        }
        soak.app->Quit();
        std::string afterQuit = soak.Saved();
        double finalCash = soak.record().cash;
        soak.app.reset();
        std::string restartProblem = soak.Start();
        std::string afterRestart;
        if (restartProblem.empty()) {
            DataManager::Instance()->SaveDatabase();
            afterRestart = soak.Saved();
            soak.app.reset();
        }
        Log::SetSink(previousSink);

        std::printf("SoakRun: %g game days at %.4f s a frame in %.0f s wall\n", days, frameTime, wallSeconds);
        std::printf("SoakRun: VmRSS %ld KiB after day 1, %ld KiB at the end; VmHWM %ld KiB after day 1, %ld KiB at the end\n",
                    dayOne.rss, last.rss, dayOne.peak, last.peak);
        std::printf("SoakRun: cash %.6g after day 1, %.6g at the end; %ld warnings, %ld errors%s%s\n", cashAtDayOne,
                    finalCash, soak.warnings, soak.errors, soak.firstProblem.empty() ? "" : "; first: ",
                    soak.firstProblem.c_str());
        state.counters["game_days"] = days;
        state.counters["wall_s"] = wallSeconds;
        state.counters["rss_day1_KiB"] = static_cast<double>(dayOne.rss);
        state.counters["rss_last_KiB"] = static_cast<double>(last.rss);
        state.counters["hwm_day1_KiB"] = static_cast<double>(dayOne.peak);
        state.counters["hwm_last_KiB"] = static_cast<double>(last.peak);

        std::string failure;
        for (const auto& f : faults) failure += f + " ";
        if (reread != saved) failure += "the saved text does not read back to itself; ";
        if (afterQuit != saved) failure += "closing the game changed a save made a moment before; ";
        if (!restartProblem.empty())
            failure += "the game did not start again: " + restartProblem + "; ";
        else if (std::string change = RestartDifference(saved, afterRestart); !change.empty())
            failure += "save -> load -> save changed the text at " + change + "; ";
        // Flat: day 30 may sit a little above day 1 (allocator pages), never grow with the days.
        if (days > 1 && last.rss > dayOne.rss + dayOne.rss / 10 + 4096) failure += "memory grew from day 1 to the last day; ";
        if (soak.errors > 0) failure += "errors were logged; ";
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
}

BENCHMARK(SoakRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
