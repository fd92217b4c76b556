/*
 * Lets a strategy play the game through a SimulatedPlayer and turns what can be seen of the player
 * into a Result, which other methods here query or print as CSV, as a table or as durations. Run
 * does the recording through callbacks hung on the player: the observer compares the current
 * counts with those it last saw and writes down the differences, while beforeAway and afterAway
 * close and open the visits. They share counters local to Run, so order matters: the observer runs
 * before a visit is closed and once more after the strategy ends, or the last changes would be
 * lost.
 */
#include "app/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

#include "Assets/Scripts/Configuration.h"
#include "app/PlayerStrategy.h"
#include "app/SimulatedPlayer.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

namespace {

// The bar on standard error, redrawn when a whole percent more is done.
class ProgressBar {
public:
    ProgressBar(std::FILE* out, std::string title) : out(out), title(std::move(title)) {}
    void Show(double fraction, double gameSeconds, double wallSeconds) {
        if (!out) return;
        // Without the clamp a fraction above 1 would make `width - filled` negative, which becomes
        // a huge length for the string of dots.
        int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
        // `shown` starts at -1, so 0% is drawn as well; a repeated 100% is dropped here, which
        // keeps the closing newline from being printed twice.
        if (percent == shown) return;
        shown = percent;
        constexpr int width = 40;
        // Integer division rounds down: 37% gives 37 * 40 / 100 = 14 marks, and the bar is full
        // only at 100%.
        int filled = percent * width / 100;
        double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
        std::fprintf(out, "\r%-7s [%s%s] %3d%%  %6.2f h  %8.0f game s per wall s", title.c_str(),
                     std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(), percent,
                     gameSeconds / 3600, speed);
        if (percent == 100) std::fprintf(out, "\n");
        std::fflush(out);
    }

private:
    std::FILE* out;
    std::string title;
    int shown = -1;
};

}  // namespace

double Simulation::Result::TimeOf(const std::string& name) const {
    for (const Milestone& m : milestones)
        if (m.name == name) return m.time;
    return -1;
}

// Measures the gaps between neighbouring purchases, with `from` and `to` as the outer ends, in
// time played. With purchases at 100 and 900 and an absence from 200 to 800, the gap between them
// counts 800 - 600 = 200 seconds. Without any purchase the result is the whole time played in the
// range.
double Simulation::Result::LongestWithoutPurchase(double from, double to) const {
    auto played = [&](double a, double b) {
        double t = b - a;
        for (std::size_t i = 1; i < visits.size(); ++i) {
            double left = visits[i - 1].end, back = visits[i].time;
            // The overlap of the stretch from a to b with this absence; it is negative when they
            // don't touch, hence the floor of 0.
            t -= std::max(0.0, std::min(b, back) - std::max(a, left));
        }
        return t;
    };
    double longest = 0, last = from;
    for (double t : purchaseTimes) {
        if (t < from) continue;
        // Stopping here relies on purchaseTimes being in ascending order, which holds because the
        // observer appends them as time passes.
        if (t > to) break;
        longest = std::max(longest, played(last, t));
        last = t;
    }
    return std::max(longest, played(last, to));
}

int Simulation::Result::FloorsAt(double seconds) const {
    int floors = 0;
    // The last floor is marked twice, as Floor and as LastFloor; counting by kind takes it once.
    for (const Milestone& m : milestones)
        if (m.kind == Milestone::Kind::Floor && m.time <= seconds) ++floors;
    return floors;
}

Simulation::Result Simulation::Run(PlayerStrategy& strategy, const Options& options) {
    using WallClock = std::chrono::steady_clock;
    Result result;
    result.strategy = strategy.Name();
    result.hours = options.hours;
    // The game's log lines would break up the progress bar; warnings and errors still show.
    Log::Sink previous = Log::SetSink([](const std::string& level, const std::string& line) {
        if (level != "info") std::fprintf(stderr, "\n%s: %s\n", level.c_str(), line.c_str());
    });
    auto began = WallClock::now();
    double end = options.hours * 3600;
    {
        // The player lives in a block of its own, so that it is torn down while the log filter is
        // still in place and before the wall time is taken.
        SimulatedPlayer player(options.dataFolder, options.frameTime);
        player.Start(options.seed);
        const Configuration& config = player.configuration();
        for (const auto& barrier : config.barrier) result.barrierDiamonds.push_back(barrier.diamondToUnlock);
        ProgressBar bar(options.progress, result.strategy);
        // What is there at the start is the baseline: floors, barriers and managers already
        // present get no milestone.
        int floors = player.Floors(), barriers = player.BarriersOpened(), managers = player.Managers();
        bool running = player.BarrierRunning();
        double lastSample = -1, nextSample = 0;
        std::vector<double> earnedAt;   // what had been earned at each sample
        auto sample = [&] {
            // A sample seconds after the previous one replaces it: its income would be that
            // of a few seconds, in which little may have landed.
            if (result.samples.size() >= 2 && player.elapsed() - lastSample < 10) {
                // Both lists shrink together so that their last entries still describe the same
                // moment. With samples at 60 and 120 and a new one at 125, the one at 120 goes and
                // the new income covers the 65 seconds since 60. The size check above makes sure a
                // sample is left to measure from.
                result.samples.pop_back();
                earnedAt.pop_back();
                lastSample = result.samples.back().time;
            }
            Sample s;
            s.time = player.elapsed();
            s.cash = player.Cash();
            s.diamonds = player.Diamonds();
            // The very first sample has nothing before it (lastSample is still -1), so its income
            // is 0.
            s.income = lastSample >= 0 && s.time > lastSample ? (player.Earned() - earnedAt.back()) / (s.time - lastSample) : 0;
            s.idleIncome = player.IdleIncome();
            s.floors = player.Floors();
            s.levels = player.Levels();
            s.managers = player.Managers();
            result.samples.push_back(s);
            earnedAt.push_back(player.Earned());
            lastSample = s.time;
            nextSample = s.time + options.sampleSeconds;
        };
        auto mark = [&](Milestone::Kind kind, const std::string& name) {
            result.milestones.push_back({player.elapsed(), name, kind});
        };
        int purchases = player.purchases, visitBegan = player.purchases;
        result.visits.push_back({0, 0});
        player.observer = [&] {
            double now = player.elapsed();
            // Purchases made since the previous call all get the time of this one, so their times
            // are only as fine as the observer's interval.
            for (; purchases < player.purchases; ++purchases) result.purchaseTimes.push_back(now);
            int offered = player.Floors();
            if (static_cast<int>(result.floorDiamondPrice.size()) <= offered) result.floorDiamondPrice.resize(offered + 1, -1);
            // The slot is the floor count at this moment. Once it holds a price it is not
            // overwritten, so later changes of the price don't show; while it is -1, each call
            // tries again.
            if (result.floorDiamondPrice[offered] < 0) result.floorDiamondPrice[offered] = player.FloorDiamondPrice();
            // Counts up one at a time, so that several floors gained between two calls still get a
            // milestone each.
            while (floors < player.Floors()) {
                ++floors;
                mark(Milestone::Kind::Floor, "Floor " + std::to_string(floors));
                if (floors == config.kitchen.maxFloor) mark(Milestone::Kind::LastFloor, "Last floor");
            }
            bool nowRunning = player.BarrierRunning();
            // `barriers` counts those already opened, so the one whose wait has just begun is the
            // next number. This is why the check comes before the loop that raises the count.
            if (nowRunning && !running) mark(Milestone::Kind::BarrierFee, "Barrier " + std::to_string(barriers + 1) + " fee paid");
            running = nowRunning;
            while (barriers < player.BarriersOpened()) {
                ++barriers;
                mark(Milestone::Kind::BarrierOpened, "Barrier " + std::to_string(barriers) + " opened");
            }
            if (managers == 0 && player.Managers() > 0) mark(Milestone::Kind::FirstManager, "First manager");
            managers = player.Managers();
            if (now >= nextSample) sample();
            bar.Show(now / end, now, std::chrono::duration<double>(WallClock::now() - began).count());
        };
        // The books as the player leaves; the next sample comes a sample's time after the
        // return, so that it counts the welcome-back earnings landing in the absence.
        player.beforeAway = [&] {
            // Books the purchases since the last tick and may take a sample itself; the next line
            // adds one only if it did not.
            player.observer();
            if (lastSample < player.elapsed()) sample();
            result.visits.back().purchases = player.purchases - visitBegan;
            result.visits.back().end = player.elapsed();
        };
        player.afterAway = [&] {
            // After an hour away and with samples every 60 seconds, the first sample after the
            // return averages the income over about 3660 seconds.
            nextSample = player.elapsed() + options.sampleSeconds;
            visitBegan = player.purchases;
            // An end of 0 marks the visit as still open.
            result.visits.push_back({player.elapsed(), 0});
        };
        // nextSample is still 0, so this call takes the opening sample before the strategy does
        // anything.
        player.observer();
        strategy.Play(player, end);
        player.observer();
        if (lastSample < player.elapsed()) sample();
        // Closes the visit in which the strategy stopped; one closed by beforeAway ends later than
        // it began and is left alone.
        if (result.visits.back().end <= result.visits.back().time) {
            result.visits.back().purchases = player.purchases - visitBegan;
            result.visits.back().end = player.elapsed();
        }
        // Brings the bar to 100% and ends its line even when the strategy stops short of the
        // planned end.
        bar.Show(1, player.elapsed(), std::chrono::duration<double>(WallClock::now() - began).count());
        result.presses = player.presses;
        result.missedPresses = player.missedPresses;
        result.freeDiamonds = player.freeDiamonds;
        result.hiringAvailable = player.HiringAvailable();
    }
    result.wallSeconds = std::chrono::duration<double>(WallClock::now() - began).count();
    Log::SetSink(previous);
    return result;
}

void Simulation::WriteCsv(const Result& result, std::ostream& out) {
    out << "time_s,cash,diamonds,income_per_s,idle_income_per_s,floors,levels,managers\n";
    for (const Sample& s : result.samples)
        out << Numbers::ToText(std::round(s.time * 1000) / 1000) << ',' << Numbers::ToText(s.cash) << ',' << s.diamonds << ','
            << Numbers::ToText(s.income) << ',' << Numbers::ToText(s.idleIncome) << ',' << s.floors << ','
            << s.levels << ',' << s.managers << '\n';
}

std::string Simulation::Duration(double seconds) {
    // Rounding comes before the split into units, so 59.6 seconds becomes "1m 00s" and not "60s".
    // Negative input gives "0s".
    long long total = std::llround(std::max(0.0, seconds));
    long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    std::ostringstream text;
    // The fill character stays set on the stream, whereas setw holds for one item and has to be
    // repeated.
    text << std::setfill('0');
    if (h > 0) text << h << "h " << std::setw(2) << m << "m " << std::setw(2) << s << 's';
    else if (m > 0) text << m << "m " << std::setw(2) << s << 's';
    else text << s << 's';
    return text.str();
}

std::string Simulation::MilestoneTable(const std::vector<Result>& results) {
    // the game's order: by the earliest time any run reached it
    std::vector<std::string> names;
    std::map<std::string, double> first;
    for (const Result& r : results)
        for (const Milestone& m : r.milestones) {
            auto [it, added] = first.emplace(m.name, m.time);
            if (added) names.push_back(m.name);
            else it->second = std::min(it->second, m.time);
        }
    // A stable sort keeps milestones of the same moment in the order they were recorded, so the
    // last floor's own "Floor" row stays above "Last floor".
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return first[a] < first[b]; });
    // Starts at the length of the heading "Milestone".
    std::size_t nameWidth = 9;
    for (const std::string& n : names) nameWidth = std::max(nameWidth, n.size());
    std::ostringstream out;
    out << std::left << std::setw(static_cast<int>(nameWidth)) << "Milestone";
    for (const Result& r : results) out << " | " << std::setw(12) << r.strategy;
    out << '\n' << std::string(nameWidth, '-');
    for (std::size_t i = 0; i < results.size(); ++i) out << "-|-" << std::string(12, '-');
    out << '\n';
    for (const std::string& n : names) {
        out << std::setw(static_cast<int>(nameWidth)) << n;
        for (const Result& r : results) {
            // A negative time is TimeOf's sign for a milestone not reached in this run.
            double t = r.TimeOf(n);
            out << " | " << std::setw(12) << (t < 0 ? std::string("-") : Duration(t));
        }
        out << '\n';
    }
    return out.str();
}
