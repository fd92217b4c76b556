#pragma once
// The pacing the game is tuned for, measured on balance runs: for each kind of player the
// targets its runs can show, what the runs measured and whether that meets the target. A
// target whose player did not run, or did not run long enough, reads "not measured".
#include <string>
#include <vector>

#include "app/Simulation.h"

class PacingTargets {
public:
    enum class Status { Met, Missed, NotMeasured };
    struct Row {
        std::string player, target, measured;
        Status status = Status::NotMeasured;
    };

    static std::vector<Row> Measure(const std::vector<Simulation::Result>& runs);
    // A Markdown table: player, target, measured, met.
    static std::string Table(const std::vector<Row>& rows);
};
