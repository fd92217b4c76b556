#pragma once
// A balance run: one strategy plays the real game scene for a number of hours, as fast as
// the machine allows, while the run is written down: a sample of the books every minute and
// the moment of each milestone (every floor, every barrier's fee paid and barrier opened,
// the first manager, the last floor). Writes the samples as CSV and prints the milestones.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

class PlayerStrategy;

class Simulation {
public:
    struct Sample {
        double time = 0;          // seconds since the first start, away time included
        double cash = 0;
        int diamonds = 0;
        double income = 0;        // cash earned per second since the previous sample
        double idleIncome = 0;    // what the managers earn per second while the player is away
        int floors = 0;
        int levels = 0;           // every station's level added up
        int managers = 0;
    };
    struct Milestone {
        double time = 0;
        std::string name;         // "Floor 3", "Barrier 1 fee paid", "Barrier 1 opened", "First manager", "Last floor"
        enum class Kind { Floor, BarrierFee, BarrierOpened, FirstManager, LastFloor } kind = Kind::Floor;
    };
    // A stretch of play between two absences (the first begins with the game): when it
    // began and ended and how many purchases (floors, levels, managers, barrier fees) it made.
    struct Visit {
        double time = 0, end = 0;
        int purchases = 0;
    };
    struct Result {
        std::string strategy;
        double hours = 0;
        double wallSeconds = 0;
        int presses = 0, missedPresses = 0;
        int freeDiamonds = 0;     // from the shop's daily gift and its videos
        std::vector<int> barrierDiamonds;   // the tuning's price of finishing each barrier at once
        bool hiringAvailable = true;
        std::vector<Sample> samples;
        std::vector<Milestone> milestones;
        std::vector<Visit> visits;
        std::vector<double> purchaseTimes;
        // By the floor count N: the diamond price of floor N when the game first offered it
        // for diamonds; -1 where it never did.
        std::vector<int> floorDiamondPrice;

        // The time of the milestone named `name`, -1 when it was not reached.
        double TimeOf(const std::string& name) const;
        // The longest stretch of play from `from` to `to` (game seconds, absences left out)
        // without a purchase.
        double LongestWithoutPurchase(double from, double to) const;
        // The number of floors at `seconds` into the run.
        int FloorsAt(double seconds) const;
        double GameSecondsPerWallSecond() const { return wallSeconds > 0 ? hours * 3600 / wallSeconds : 0; }
    };

    struct Options {
        std::string dataFolder;
        double hours = 1;
        float frameTime = 1.0f / 60.0f;
        double sampleSeconds = 60;
        unsigned seed = 1;               // the game's random draws: the same seed, the same run
        std::FILE* progress = nullptr;   // where the progress bar goes (none when null)
    };

    static Result Run(PlayerStrategy& strategy, const Options& options);

    // game time, cash, diamonds, income per second, idle income per second, floors, levels, managers
    static void WriteCsv(const Result& result, std::ostream& out);
    // One row per milestone reached by any of the runs, in the order of the game, one
    // column of game times per run ("-" where a run did not reach it).
    static std::string MilestoneTable(const std::vector<Result>& results);
    // 1h 02m 03s, 12m 05s, 45s
    static std::string Duration(double seconds);
};
