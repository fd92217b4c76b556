// chefstack: the game in a window. With --headless it plays without one (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/GameUtilities.h"
#include "app/CommandLine.h"
#include "app/DesktopGame.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

int RunHeadless(const CommandLine& options) {
    FilePreferenceStore store(options.storeFolder);
    if (store.readOnly()) return DesktopGame::AlreadyRunning(options.storeFolder);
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
    std::printf("%s\n", store.GetString(data->configuration->general.dataName).c_str());
    // The saved game is the output; how the run went goes beside it, on one line.
    const Database& database = data->database;
    const Restaurant& restaurant = database.restaurant[database.targetRestaurant];
    std::fprintf(stderr, "chefstack: %.0f s of game time, cash %s, income %s/s, %zu floors\n", Time::time,
                 GameUtilities::Currencies::Convert(database.cash).c_str(),
                 GameUtilities::Currencies::Convert(restaurant.idleCash).c_str(), restaurant.kitchen.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "chefstack: %s\n\n%s", options.error.c_str(), CommandLine::Usage().c_str());
        return 64;
    }
    if (options.help) {
        std::printf("%s", CommandLine::Usage().c_str());
        return 0;
    }
    std::string data = options.dataFolder.empty() ? CommandLine::DefaultDataFolder() : options.dataFolder;
    CommandLine resolved = options;
    resolved.dataFolder = data;
    GameRegistry::RegisterAll();
    if (resolved.headless) return RunHeadless(resolved);
    return DesktopGame(resolved).Run();
}
