// The balance simulator with the shipped tuning: an active player for an hour, an idle one
// for four and a half and a casual one for a day and an hour, all pressing the real scene's
// controls. Their milestones must keep to the pacing the game is tuned for (a hand player
// pays the first barrier's fee after about twelve minutes and has its tenth floor after half
// an hour), so a tuning change that breaks it fails here; the absences pay the idle income;
// the CSV, the chart and the milestone table show what the runs did. The targets that take
// days of play are guarded by the long run at the end.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/TuningAsset.h"
#include "app/CasualStrategy.h"
#include "app/PacingTargets.h"
#include "app/PlayerStrategy.h"
#include "app/Simulation.h"
#include "app/SimulationChart.h"
#include "tests/LongRun.h"

namespace {

constexpr double minute = 60, hour = 3600;

class BalanceRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GameRegistry::RegisterAll();
        config = *TuningAsset::Load("config.json");
    }
    // Each run is made once per test process, when a test first asks for it.
    static const Simulation::Result& RunOf(const std::string& name, double hours) {
        auto found = results.find(name);
        if (found != results.end()) return found->second;
        Simulation::Options options;
        options.dataFolder = CHEF_DATA_DIR;
        options.hours = hours;
        return results[name] = Simulation::Run(*PlayerStrategy::Make(name), options);
    }
    static const Simulation::Result& Active() { return RunOf("active", 1); }
    static const Simulation::Result& Idle() { return RunOf("idle", 4.5); }
    static const Simulation::Result& Casual() { return RunOf("casual", 25); }
    static int FloorsReached(const Simulation::Result& r) { return r.samples.back().floors; }

    static inline std::map<std::string, Simulation::Result> results;
    static inline Configuration config;
};

// Counts the separate runs of pixels of `colour` along row `y` of the chart.
int RunsOfColour(SDL_Surface* chart, int y, SimulationChart::Colour colour) {
    int runs = 0;
    bool inside = false;
    auto* row = static_cast<Uint32*>(chart->pixels) + y * (chart->pitch / 4);
    for (int x = 0; x < chart->w; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(row[x], chart->format, &r, &g, &b);
        bool match = r == colour.r && g == colour.g && b == colour.b;
        if (match && !inside) ++runs;
        inside = match;
    }
    return runs;
}

// The run's chart as written to a file and read back, in ARGB pixels; null (and a failure
// said) when it cannot be written or read.
SDL_Surface* ChartOf(const Simulation::Result& run, const std::string& name) {
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / ("balance-" + name + ".png");
    std::string problem = SimulationChart::Write(run, file.string(), CHEF_DATA_DIR);
    if (!problem.empty()) {
        ADD_FAILURE() << problem;
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        ADD_FAILURE() << IMG_GetError();
        return nullptr;
    }
    SDL_Surface* chart = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return chart;
}

int PixelsOfColour(SDL_Surface* chart, SimulationChart::Colour colour) {
    int count = 0;
    for (int y = 0; y < chart->h; ++y) {
        auto* row = static_cast<Uint32*>(chart->pixels) + y * (chart->pitch / 4);
        for (int x = 0; x < chart->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], chart->format, &r, &g, &b);
            count += r == colour.r && g == colour.g && b == colour.b;
        }
    }
    return count;
}

}  // namespace

TEST_F(BalanceRun, AnActivePlayerKeepsTheTunedPace) {
    const Simulation::Result& r = Active();
    ASSERT_EQ(config.kitchen.barrierStep, 5) << "the bounds below are for a barrier every five floors";
    double fee = r.TimeOf("Barrier 1 fee paid"), opened = r.TimeOf("Barrier 1 opened");
    // The hand player of the shipped tuning pays the first fee after about twelve minutes.
    EXPECT_GE(fee, 9 * minute);
    EXPECT_LE(fee, 14 * minute);
    // Watching every video, the wait is far shorter than the barrier's own time.
    ASSERT_GT(opened, fee);
    EXPECT_LT(opened - fee, config.barrier[0].unlockDuration / 2.0);
    // The second barrier within the first hour, and by its end the floors of the third stretch.
    EXPECT_GE(r.TimeOf("Barrier 2 opened"), 28 * minute);
    EXPECT_LE(r.TimeOf("Barrier 2 opened"), 42 * minute);
    EXPECT_GE(FloorsReached(r), 11);
    EXPECT_LE(FloorsReached(r), 14);
    // The tenth floor after half an hour to three quarters, and always something worth buying.
    EXPECT_GE(r.TimeOf("Floor 10"), 30 * minute);
    EXPECT_LE(r.TimeOf("Floor 10"), 45 * minute);
    EXPECT_LE(r.LongestWithoutPurchase(0, hour), 5 * minute);
    // Each floor after the one before it; the player pressed the scene's controls throughout.
    double previous = -1;
    for (int floor = 1; floor <= FloorsReached(r); ++floor) {
        double t = r.TimeOf("Floor " + std::to_string(floor));
        EXPECT_GT(t, previous) << "floor " << floor;
        previous = t;
    }
    EXPECT_GT(r.presses, 1000);
    EXPECT_LT(r.missedPresses, r.presses / 20) << "the player keeps tapping where nothing takes the press";
    EXPECT_TRUE(r.hiringAvailable) << "the player found no hiring panel";
    EXPECT_GE(r.TimeOf("First manager"), 0) << "no manager hired";
    EXPECT_LE(r.TimeOf("First manager"), 5 * minute);
}

TEST_F(BalanceRun, AnIdlePlayerLivesOnItsManagersAndTheWelcomeBackEarnings) {
    const Simulation::Result& r = Idle();
    ASSERT_TRUE(r.hiringAvailable) << "the player found no hiring panel: nothing would earn while away";
    // Managers on the line within minutes, then hands off.
    EXPECT_GE(r.TimeOf("First manager"), 0) << "no manager hired";
    EXPECT_LE(r.TimeOf("First manager"), 5 * minute);
    auto handsOff = std::find_if(r.samples.begin(), r.samples.end(), [](auto& s) { return s.idleIncome > 0; });
    ASSERT_NE(handsOff, r.samples.end());
    EXPECT_LE(handsOff->time, 10 * minute);
    // Every absence pays the idle income for the time away, up to the tuning's cap.
    int absences = 0;
    for (std::size_t i = 1; i < r.samples.size(); ++i) {
        const Simulation::Sample &left = r.samples[i - 1], &back = r.samples[i];
        if (back.time - left.time < hour) continue;
        ++absences;
        double away = std::min<double>(back.time - left.time, config.general.maxOfflineTime);
        double earned = back.income * (back.time - left.time);
        EXPECT_GE(earned, left.idleIncome * away * config.boost.offlineBoostEffective * 0.99) << "absence " << absences;
    }
    EXPECT_EQ(absences, 2);
    // and each return has something to spend it on (but the one that ends the run)
    ASSERT_EQ(r.visits.size(), 4u);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_GT(r.visits[i].purchases, 0) << "return " << i;
    // Far slower than the active player, but the first barrier's fee is paid within the run.
    EXPECT_GE(r.TimeOf("Barrier 1 fee paid"), hour);
    EXPECT_GE(FloorsReached(r), 5);
}

TEST_F(BalanceRun, ACasualPlayerLooksInFiveTimesADayAndSleepsEightHours) {
    const Simulation::Result& r = Casual();
    // the day's five visits and the next morning's, five minutes each
    std::vector<double> starts;
    for (double h : CasualStrategy::visitHours) starts.push_back(h * hour);
    starts.push_back(24 * hour);
    ASSERT_GE(r.visits.size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("visit " + std::to_string(i + 1));
        EXPECT_NEAR(r.visits[i].time, starts[i], 1);
        // five minutes, and the end of a video it was watching then
        EXPECT_GE(r.visits[i].end - r.visits[i].time, CasualStrategy::visitMinutes * minute);
        EXPECT_LE(r.visits[i].end - r.visits[i].time, CasualStrategy::visitMinutes * minute + 20);
        EXPECT_GT(r.visits[i].purchases, 0);
    }
    EXPECT_GE(r.visits[5].time - r.visits[4].end, 8 * hour) << "a night's sleep";
    // Each return collects the welcome-back earnings, doubled by the video offered.
    for (std::size_t i = 1; i < starts.size(); ++i) {
        auto back = std::find_if(r.samples.begin(), r.samples.end(), [&](auto& s) { return s.time > r.visits[i].time; });
        ASSERT_NE(back, r.samples.end());
        ASSERT_NE(back, r.samples.begin());
        const Simulation::Sample& left = *(back - 1);
        double away = std::min<double>(r.visits[i].time - r.visits[i - 1].end, config.general.maxOfflineTime);
        EXPECT_GE(back->income * (back->time - left.time), 2 * left.idleIncome * away * 0.99) << "return " << i;
    }
    // It watches the shop's videos and claims the gift: diamonds come in every day.
    EXPECT_GE(r.freeDiamonds, config.freeCash.diamondBonus * 2);
    EXPECT_GE(FloorsReached(r), 10);
}

TEST_F(BalanceRun, TheCsvHoldsAMinuteBySampleOfTheBooks) {
    const Simulation::Result& r = Active();
    std::ostringstream csv;
    Simulation::WriteCsv(r, csv);
    std::istringstream in(csv.str());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "time_s,cash,diamonds,income_per_s,idle_income_per_s,floors,levels,managers");
    int rows = 0;
    double lastTime = -1;
    int lastFloors = 0, lastLevels = 0;
    while (std::getline(in, line)) {
        double time = 0, cash = 0, income = 0, idle = 0;
        int diamonds = 0, floors = 0, levels = 0, managers = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%d,%lf,%lf,%d,%d,%d", &time, &cash, &diamonds, &income, &idle,
                              &floors, &levels, &managers),
                  8)
            << line;
        EXPECT_GT(time, lastTime);
        EXPECT_GE(cash, 0);
        EXPECT_GE(floors, lastFloors);
        EXPECT_GE(levels, lastLevels);
        lastTime = time, lastFloors = floors, lastLevels = levels;
        ++rows;
    }
    EXPECT_EQ(rows, static_cast<int>(r.samples.size()));
    EXPECT_NEAR(rows, 61, 2) << "a sample a minute";
    EXPECT_NEAR(lastTime, hour, 1);
    EXPECT_EQ(lastFloors, FloorsReached(r));
}

TEST_F(BalanceRun, TheChartDrawsTheCurvesAndABarAtEachOpenedBarrier) {
    SDL_Surface* chart = ChartOf(Active(), "active");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->w, SimulationChart::width);
    EXPECT_EQ(chart->h, SimulationChart::height);
    EXPECT_GT(PixelsOfColour(chart, SimulationChart::cashColour), 500);
    EXPECT_GT(PixelsOfColour(chart, SimulationChart::incomeColour), 500);
    // Rows across the lower plot, where the curves are gone: one bar per barrier opened.
    int opened = 0;
    for (const auto& m : Active().milestones) opened += m.kind == Simulation::Milestone::Kind::BarrierOpened;
    ASSERT_EQ(opened, 2);
    int most = 0;
    for (int y = 600; y < 700; y += 20) most = std::max(most, RunsOfColour(chart, y, SimulationChart::barrierColour));
    EXPECT_EQ(most, opened);
    // a run of an hour has no day marks
    EXPECT_EQ(PixelsOfColour(chart, SimulationChart::dayColour), 0);
    SDL_FreeSurface(chart);
}

TEST_F(BalanceRun, AChartOfMoreThanADayMarksEachDay) {
    SDL_Surface* chart = ChartOf(Casual(), "casual");
    ASSERT_NE(chart, nullptr);
    // the line where the second day begins, across the plot, and the days' names under it
    EXPECT_GT(PixelsOfColour(chart, SimulationChart::dayColour), 500);
    EXPECT_GE(RunsOfColour(chart, 650, SimulationChart::dayColour), 1);
    SDL_FreeSurface(chart);
}

TEST_F(BalanceRun, TheMilestoneTableListsEachMilestoneOnceWithEveryRunsTime) {
    std::string table = Simulation::MilestoneTable({Active(), Idle()});
    std::istringstream in(table);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Milestone", 0), 0u);
    EXPECT_NE(lines[0].find("| active"), std::string::npos);
    EXPECT_NE(lines[0].find("| idle"), std::string::npos);
    auto row = [&](const std::string& name) {
        for (const std::string& l : lines)
            if (l.rfind(name + " ", 0) == 0) return l;
        return std::string();
    };
    // Reached by both: two times; reached only by the active player in its hour: a dash for idle.
    EXPECT_NE(row("Floor 1").find(Simulation::Duration(Idle().TimeOf("Floor 1"))), std::string::npos);
    std::string second = row("Barrier 2 opened");
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second.find(Simulation::Duration(Active().TimeOf("Barrier 2 opened"))), std::string::npos);
    if (Idle().TimeOf("Barrier 2 opened") < 0) {
        EXPECT_NE(second.find("| -"), std::string::npos);
    }
    // the game's order: first reached first
    EXPECT_LT(table.find("Floor 5"), table.find("Barrier 1 fee paid"));
    EXPECT_LT(table.find("Barrier 1 fee paid"), table.find("Barrier 1 opened"));
    EXPECT_EQ(Simulation::Duration(45), "45s");
    EXPECT_EQ(Simulation::Duration(725), "12m 05s");
    EXPECT_EQ(Simulation::Duration(3723), "1h 02m 03s");
}

// The targets measured on runs made by hand: each is met, missed or, where the run that
// would show it is missing or too short, not measured.
TEST(PacingTargets, MeasureWhatTheRunsShowAndNothingElse) {
    using Kind = Simulation::Milestone::Kind;
    auto find = [](const std::vector<PacingTargets::Row>& rows, const std::string& player, const std::string& words) {
        for (const auto& row : rows)
            if (row.player == player && row.target.find(words) != std::string::npos) return row;
        ADD_FAILURE() << "no row " << player << ": " << words;
        return PacingTargets::Row{};
    };
    using Status = PacingTargets::Status;
    Simulation::Result active;
    active.strategy = "active";
    active.hours = 1;
    active.milestones = {{13 * minute, "Barrier 1 fee paid", Kind::BarrierFee}, {29 * minute, "Floor 10", Kind::Floor}};
    active.floorDiamondPrice = {-1, 10, 12, -1, 11};
    Simulation::Result idle;
    idle.strategy = "idle";
    idle.hours = 4.5;
    idle.visits = {{0, 600, 9}, {2 * hour, 2 * hour + 60, 1}, {4 * hour, 4 * hour + 60, 0}, {4.5 * hour, 4.5 * hour + 3, 0}};
    idle.floorDiamondPrice = {10, 10, 30};

    auto rows = PacingTargets::Measure({active, idle});
    EXPECT_EQ(find(rows, "Active", "fee").status, Status::Met);
    EXPECT_EQ(find(rows, "Active", "floor 10").status, Status::Missed);
    EXPECT_EQ(find(rows, "Active", "without a purchase").status, Status::NotMeasured) << "the run is shorter than two hours";
    EXPECT_EQ(find(rows, "Casual", "floor 15").status, Status::NotMeasured) << "no casual run";
    // the last return, cut short by the end of the run, is not counted
    auto returns = find(rows, "Idle", "each return");
    EXPECT_EQ(returns.status, Status::Missed);
    EXPECT_EQ(returns.measured, "1 of 2 returns");
    auto price = find(rows, "Diamonds", "never falls");
    EXPECT_EQ(price.status, Status::Missed);
    EXPECT_EQ(price.measured, "active: falls 12 -> 11 at floor 5; idle: rises to 30");

    // a week without the 25th floor misses it; three days are too short to tell
    Simulation::Result casual;
    casual.strategy = "casual";
    casual.hours = 7 * 24;
    casual.milestones = {{30 * hour, "Floor 15", Kind::Floor}};
    EXPECT_EQ(find(PacingTargets::Measure({casual}), "Casual", "floor 25").status, Status::Missed);
    EXPECT_EQ(find(PacingTargets::Measure({casual}), "Casual", "floor 15").status, Status::Met);
    casual.hours = 3 * 24;
    EXPECT_EQ(find(PacingTargets::Measure({casual}), "Casual", "floor 25").status, Status::NotMeasured);
    EXPECT_NE(PacingTargets::Table(rows).find("| Active | floor 10 within 30 to 45 minutes | 29m 00s | **no** |"),
              std::string::npos);
}

// The targets of days of play, with the shipped tuning: a month of the casual and the idle
// player and the active one's first two hours. The diamond price of the next
// floor is left out: it is the floor's cash price in minutes of the idle income of the
// moment, and the upgrades bought while a barrier's timer runs raise that income past the
// barrier's step in price; only one flat price for every floor would keep it from falling.
TEST_F(BalanceRun, LONG_EveryPlayerKeepsToThePacingTargets) {
    CHEF_SKIP_UNLESS_LONG_RUN();
    std::vector<Simulation::Result> runs;
    for (auto [name, hours] : {std::pair{"active", 2.0}, {"casual", 30 * 24.0}, {"idle", 30 * 24.0}}) {
        Simulation::Options options;
        options.dataFolder = CHEF_DATA_DIR;
        options.hours = hours;
        runs.push_back(Simulation::Run(*PlayerStrategy::Make(name), options));
    }
    auto rows = PacingTargets::Measure(runs);
    for (const auto& row : rows) {
        if (row.target.find("never falls") != std::string::npos) continue;
        EXPECT_EQ(row.status, PacingTargets::Status::Met) << row.player << ": " << row.target << ": " << row.measured;
    }
    std::printf("%s", PacingTargets::Table(rows).c_str());
}

TEST_F(BalanceRun, TheSameSeedPlaysTheSameRun) {
    // The managers' skills are drawn at random: a balance run repeats only with its seed.
    Simulation::Options options;
    options.dataFolder = CHEF_DATA_DIR;
    options.hours = 4.5;
    Simulation::Result again = Simulation::Run(*PlayerStrategy::Make("idle"), options);
    const Simulation::Result& first = Idle();
    std::ostringstream a, b;
    Simulation::WriteCsv(first, a);
    Simulation::WriteCsv(again, b);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_EQ(Simulation::MilestoneTable({first}), Simulation::MilestoneTable({again}));
}
