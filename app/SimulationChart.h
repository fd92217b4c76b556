#pragma once
// The chart of a balance run as a PNG: cash and income per second against time on a log
// scale, with every floor ticked along the top and the barriers, the first manager and the
// last floor drawn as lines across; a run of more than a day has each day marked. Drawn on a software surface: no window is needed.
#include <string>

#include "app/Simulation.h"

class SimulationChart {
public:
    static constexpr int width = 1400, height = 800;
    struct Colour {
        int r, g, b;
    };
    // The marks a reader looks for (and a test finds by colour).
    static constexpr Colour cashColour{33, 102, 172}, incomeColour{230, 120, 20}, barrierColour{200, 40, 40},
                            managerColour{40, 150, 70}, dayColour{150, 130, 200};

    // Writes the chart of `result` to `path`; `dataFolder` is searched for the game's fonts
    // first. Returns an empty text, or what went wrong.
    static std::string Write(const Simulation::Result& result, const std::string& path, const std::string& dataFolder);
};
