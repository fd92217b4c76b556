// chefstack: the game in a window. With --headless it plays without one; --simulate makes a
// balance run (see --help).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/GameUtilities.h"
#include "app/CommandLine.h"
#include "app/DesktopGame.h"
#include "app/PacingTargets.h"
#include "app/PlayerStrategy.h"
#include "app/Simulation.h"
#include "app/SimulationChart.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Plays the scene for options.seconds of game time on the headless backend, then prints the save
// on stdout. Exit code 2 means a JsonIO::Error while loading and 3 a save NewerSaveError rejects;
// a read-only store ends with whatever code CannotHold gives.
int RunHeadless(const CommandLine& options) {
    FilePreferenceStore store(options.storeFolder);
    // Checked before the Application exists, so no game is started on a store that cannot be
    // written.
    if (store.readOnly()) return DesktopGame::CannotHold(store, options.storeFolder);
    HeadlessBackend backend;
    Application::Settings settings;
    settings.dataFolder = options.dataFolder;
    settings.writableFolder = options.storeFolder;
    Application app(backend, store, settings);
    try {
        app.LoadScene("Game");
    } catch (const JsonIO::Error& e) {
        std::fprintf(stderr, "chefstack: %s\n", e.what());
        return 2;
    } catch (const DataManager::NewerSaveError& e) {
        std::fprintf(stderr, "chefstack: %s\n", e.what());
        return 3;
    }
    app.RunSeconds(options.seconds);
    app.Quit();
    DataManager* data = DataManager::Instance();
    // The text comes from the store, not from the live Database, so it shows what was last written
    // under dataName; reading it before Quit would miss anything written while quitting.
    std::printf("%s\n", store.GetString(data->configuration->general.dataName).c_str());
    // The saved game is the output; how the run went goes beside it, on one line.
    const Database& database = data->database;
    const Restaurant& restaurant = database.restaurant[database.targetRestaurant];
    // Goes to stderr so that stdout holds the save alone and can be piped or parsed.
    std::fprintf(stderr, "chefstack: %.0f s of game time, cash %s, income %s/s, %zu floors\n", Time::time,
                 GameUtilities::Currencies::Convert(database.cash).c_str(),
                 GameUtilities::Currencies::Convert(restaurant.idleCash).c_str(), restaurant.kitchen.size());
    return 0;
}

// A balance run of each strategy asked for: the CSV and chart of each, the milestones of all.
int RunSimulation(const CommandLine& options) {
    // With no strategy given every known name is run; a given one makes a list of one, so the loop
    // below serves both.
    std::vector<std::string> names = options.strategy.empty() ? PlayerStrategy::Names() : std::vector{options.strategy};
    // Passing an error_code makes a failure come back as a value instead of an exception; a folder
    // that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(options.outFolder, error);
    if (error) {
        std::fprintf(stderr, "chefstack: cannot make the folder %s: %s\n", options.outFolder.c_str(), error.message().c_str());
        return 1;
    }
    // Kept for all runs because both closing tables compare them. A failure returns early: the
    // tables are then not printed, but files of strategies already finished stay on disk.
    std::vector<Simulation::Result> results;
    for (const std::string& name : names) {
        auto strategy = PlayerStrategy::Make(name);
        Simulation::Options run;
        run.dataFolder = options.dataFolder;
        run.hours = options.simulateHours;
        run.progress = stderr;
        run.seed = options.seed;
        try {
            results.push_back(Simulation::Run(*strategy, run));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "\nchefstack: %s\n", e.what());
            return 2;
        }
        // Refers into the vector, so it is good only until the next push_back, which comes in the
        // next round of the loop.
        const Simulation::Result& result = results.back();
        std::string base = options.outFolder + "/" + name;
        std::ofstream csv(base + ".csv");
        Simulation::WriteCsv(result, csv);
        // Closing flushes the buffered rows, so the test after it catches a file that never opened
        // as well as a write that failed late, such as on a full disk.
        csv.close();
        if (!csv) {
            std::fprintf(stderr, "chefstack: cannot write %s.csv\n", base.c_str());
            return 1;
        }
        std::string chartError = SimulationChart::Write(result, base + ".png", options.dataFolder);
        if (!chartError.empty()) {
            std::fprintf(stderr, "chefstack: %s\n", chartError.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: %.0f game seconds per wall second (%.1f s); %s.csv, %s.png%s\n", name.c_str(),
                     result.GameSecondsPerWallSecond(), result.wallSeconds, base.c_str(), base.c_str(),
                     result.hiringAvailable ? "" : "; this game offers no manager hiring yet");
    }
    std::printf("%s", Simulation::MilestoneTable(results).c_str());
    // the runs against the pacing the game is tuned for
    std::printf("\n%s", PacingTargets::Table(PacingTargets::Measure(results)).c_str());
    return 0;
}

}  // namespace

// Bad arguments win over help, and help over version; a bad command line exits with 64.
int main(int argc, char** argv) {
    CommandLine options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fputs(options.ErrorText().c_str(), stderr);
        return 64;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(CommandLine::VersionText().c_str(), stdout);
        return 0;
    }
    // The default folder is looked up only when none was given; the modes below get the resolved
    // copy, so they never see the empty option.
    std::string data = options.dataFolder.empty() ? CommandLine::DefaultDataFolder() : options.dataFolder;
    CommandLine resolved = options;
    resolved.dataFolder = data;
    GameRegistry::RegisterAll();
    // Simulation is tested first, so hours above 0 take precedence when headless is also set.
    if (resolved.simulateHours > 0) return RunSimulation(resolved);
    if (resolved.headless) return RunHeadless(resolved);
    return DesktopGame(resolved).Run();
}
