/*
 * Judges finished simulation runs against the game's pacing goals and lays the verdicts out as
 * text. Measure picks one run per player by its strategy name, and hands a milestone that must
 * fall between two moments to Within; the goals on waits, returns and diamonds are worked out in
 * blocks of their own. A row starts as NotMeasured and changes only where there is a run to judge
 * it by. The final row differs in that it reads the whole list of runs instead of one player's.
 * Table then prints whatever rows it gets, in their order.
 */
#include "app/PacingTargets.h"

#include <algorithm>
#include <cmath>
#include <sstream>


namespace {

// In seconds, the unit of milestone times and visits. A run's length is kept in hours, so it is
// multiplied by hour before it is compared with these.
constexpr double minute = 60, hour = 3600, day = 24 * hour;

using Result = Simulation::Result;
using Row = PacingTargets::Row;
using Status = PacingTargets::Status;

// The first run of that strategy wins and later ones are ignored. The pointer leads into the
// caller's vector, so it holds only as long as that vector is left alone; null means no such run.
const Result* RunOf(const std::vector<Result>& runs, const std::string& strategy) {
    for (const Result& r : runs)
        if (r.strategy == strategy) return &r;
    return nullptr;
}

// "day 3 (50h 12m)": the day of the run a moment falls on, and the moment
std::string DayOf(double seconds) {
    // Days count from 1: 50h 12m is 180720 seconds, or 2.09 days, which is cut to 2 and gives day
    // 3.
    return "day " + std::to_string(static_cast<int>(seconds / day) + 1) + " (" + Simulation::Duration(seconds) + ")";
}

// Both limits are in seconds and belong to the allowed range. A milestone reached before low is a
// miss just like one reached after high; days only changes how the moment is written.
Row Within(const Result* run, const std::string& player, const std::string& target, const std::string& milestone,
           double low, double high, bool days) {
    Row row{player, target, "", Status::NotMeasured};
    if (!run) return row;
    double t = run->TimeOf(milestone);
    if (t < 0) {
        // not reached: missed when the run lasted past the latest time allowed
        row.measured = "not reached in " + Simulation::Duration(run->hours * hour);
        // A shorter run proves nothing: with a limit of 45 minutes, a run of 30 keeps NotMeasured
        // beside its "not reached" text, while a run of an hour is a miss.
        if (run->hours * hour >= high) row.status = Status::Missed;
        return row;
    }
    row.measured = days ? DayOf(t) : Simulation::Duration(t);
    row.status = t >= low && t <= high ? Status::Met : Status::Missed;
    return row;
}

}  // namespace

// Gives the same ten rows in the same order for any input, an empty list included, so each block
// pushes its row even when it could not measure.
std::vector<Row> PacingTargets::Measure(const std::vector<Result>& runs) {
    std::vector<Row> rows;
    const Result* active = RunOf(runs, "active");
    const Result* casual = RunOf(runs, "casual");
    const Result* idle = RunOf(runs, "idle");

    rows.push_back(Within(active, "Active", "first barrier's fee paid after 9 to 14 minutes", "Barrier 1 fee paid",
                          9 * minute, 14 * minute, false));
    rows.push_back(Within(active, "Active", "floor 10 within 30 to 45 minutes", "Floor 10", 30 * minute, 45 * minute, false));
    {
        Row row{"Active", "in the first two hours never more than 5 minutes without a purchase", "", Status::NotMeasured};
        if (active && active->hours >= 2) {
            double longest = active->LongestWithoutPurchase(0, 2 * hour);
            row.measured = "longest wait " + Simulation::Duration(longest);
            row.status = longest <= 5 * minute ? Status::Met : Status::Missed;
        }
        rows.push_back(row);
    }

    // Day 2 runs from 24 to 48 hours into the run, hence the limits of one and two whole days. By
    // the same count, day 10 below begins after nine days.
    rows.push_back(Within(casual, "Casual", "floor 15 on day 2", "Floor 15", day, 2 * day, true));
    rows.push_back(Within(casual, "Casual", "floor 25 by day 7", "Floor 25", 0, 7 * day, true));
    rows.push_back(Within(casual, "Casual", "the last floor between day 10 and day 30", "Last floor", 9 * day, 30 * day, true));

    {
        Row row{"Idle", "at each return until the last floor at least one purchase", "", Status::NotMeasured};
        // The first visit is the start of the run and no return, so at least two are needed and
        // the loop begins at 1.
        if (idle && idle->visits.size() > 1) {
            int returns = 0, empty = 0;
            // once the last floor is bought the restaurant has nowhere further to go
            double last = idle->TimeOf("Last floor");
            for (std::size_t i = 1; i < idle->visits.size(); ++i) {
                const Simulation::Visit& v = idle->visits[i];
                // the return that ends the run has no time to spend
                if (i + 1 == idle->visits.size() && v.end - v.time < minute) continue;
                // When the last floor was not bought, last is negative and the returns are counted
                // to the end of the run.
                if (last >= 0 && v.time > last) break;
                ++returns;
                empty += v.purchases == 0;
            }
            row.measured = std::to_string(returns - empty) + " of " + std::to_string(returns) + " returns";
            // Asking for at least one return keeps a run whose returns were all skipped from
            // passing with nothing shown.
            row.status = empty == 0 && returns > 0 ? Status::Met : Status::Missed;
        }
        rows.push_back(row);
    }
    {
        Row row{"Idle", "within 2 floors of the casual player on day 3", "", Status::NotMeasured};
        if (idle && casual && idle->hours >= 3 * 24 && casual->hours >= 3 * 24) {
            // at the day's visits and at its end
            int widest = 0;
            // Takes 25 hourly samples, from hour 48 to hour 72 with both ends in, and keeps the
            // widest gap whichever player is ahead.
            for (double t = 2 * day; t <= 3 * day; t += hour)
                widest = std::max(widest, std::abs(idle->FloorsAt(t) - casual->FloorsAt(t)));
            row.measured = "idle " + std::to_string(idle->FloorsAt(3 * day)) + ", casual " +
                           std::to_string(casual->FloorsAt(3 * day)) + " floors at its end; widest gap " +
                           std::to_string(widest);
            row.status = widest <= 2 ? Status::Met : Status::Missed;
        }
        rows.push_back(row);
    }

    {
        Row row{"Diamonds", "free diamonds (gift and videos) fund about one barrier finish a day at the casual pace", "",
                Status::NotMeasured};
        if (casual && casual->hours >= 24) {
            double perDay = casual->freeDiamonds / (casual->hours / 24);
            // what finishing each barrier the casual player met would have cost at its fee:
            // about a day's free diamonds each, between half a day's and two days'
            int cheapest = -1, dearest = -1, met = 0;
            bool about = true;
            for (const Simulation::Milestone& m : casual->milestones) {
                if (m.kind != Simulation::Milestone::Kind::BarrierFee) continue;
                // The first fee paid goes with the first listed price, the second with the second,
                // and so on. A fee beyond the end of the list still counts as met but has no price
                // to judge.
                std::size_t index = static_cast<std::size_t>(met++);
                if (index >= casual->barrierDiamonds.size()) continue;
                int price = casual->barrierDiamonds[index];
                cheapest = cheapest < 0 ? price : std::min(cheapest, price);
                dearest = std::max(dearest, price);
                // With 40 free diamonds a day, prices from 20 to 80 pass. One price outside that
                // range fails the whole row.
                about = about && perDay >= price * 0.5 && perDay <= price * 2.0;
            }
            std::ostringstream text;
            text << std::lround(perDay) << " a day; finishing a barrier met " << cheapest;
            if (dearest != cheapest) text << " to " << dearest;
            row.measured = text.str();
            row.status = met > 0 && about ? Status::Met : Status::Missed;
        }
        rows.push_back(row);
    }
    {
        Row row{"Diamonds", "the next floor's diamond price, when first offered, never falls from one floor to the next",
                "", Status::NotMeasured};
        std::ostringstream text;
        bool measured = false, falls = false;
        for (const Result& r : runs) {
            int last = -1, offered = 0;
            std::string where;
            for (std::size_t floor = 0; floor < r.floorDiamondPrice.size(); ++floor) {
                int price = r.floorDiamondPrice[floor];
                // A negative price marks a floor that was not offered. It is stepped over, so a
                // price is compared with the last one offered: 10, -1, 12, 11 falls from 12 to 11
                // at floor 4.
                if (price < 0) continue;
                ++offered;
                if (last >= 0 && price < last && where.empty())
                    where = "falls " + std::to_string(last) + " -> " + std::to_string(price) + " at floor " +
                            std::to_string(floor + 1);
                last = price;
            }
            // A single price has nothing to be compared with, so such a run adds neither text nor
            // verdict.
            if (offered < 2) continue;
            measured = true;
            falls = falls || !where.empty();
            if (text.tellp() > 0) text << "; ";
            text << r.strategy << ": " << (where.empty() ? "rises to " + std::to_string(last) : where);
        }
        if (measured) {
            row.measured = text.str();
            row.status = falls ? Status::Missed : Status::Met;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string PacingTargets::Table(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "| Player | Target | Measured | Met |\n|---|---|---|---|\n";
    // Cells are written as they stand, so a vertical bar or a line break inside a text would split
    // its row.
    for (const Row& r : rows)
        out << "| " << r.player << " | " << r.target << " | " << (r.measured.empty() ? "not measured" : r.measured) << " | "
            << (r.status == Status::Met ? "yes" : r.status == Status::Missed ? "**no**" : "-") << " |\n";
    return out.str();
}
