#include "app/DesktopGame.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <filesystem>
#include <future>

#include "Assets/Scripts/DataManager.h"
#include "platform/Application.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneLoader.h"
#include "platform/sdl/SdlBackend.h"

std::string DesktopGame::StoreFolder() const {
    if (options.storeFolder != CommandLine::DefaultStoreFolder()) return options.storeFolder;
    std::string folder = options.storeFolder;
    if (char* path = SDL_GetPrefPath("ChefStack", "ChefStack")) {
        folder = path;
        SDL_free(path);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    }
    return folder;
}

int DesktopGame::AlreadyRunning(const std::string& store) {
    std::fprintf(stderr,
                 "chefstack: another Chef Stack is already playing the saved game in '%s'; close it first, or "
                 "play another one with --store FOLDER\n",
                 store.c_str());
    return alreadyRunningCode;
}

int DesktopGame::CannotHold(const FilePreferenceStore& preferences, const std::string& store) {
    if (preferences.heldByAnother()) return AlreadyRunning(store);
    std::fprintf(stderr, "chefstack: cannot play the saved game: %s; nothing was written\n",
                 preferences.lockProblem().c_str());
    return alreadyRunningCode;
}

namespace {

// Pictures and the window's pixels are large blocks that come and go as screens change. The C
// library would take every large block given back as a sign to keep the next ones in its
// heap, where the memory a freed picture leaves stays with the game however little of it
// is used again; at a fixed threshold they are mapped on their own and handed back to the
// system when freed. Blocks this large are made a few times a second at most.
void GiveLargeBlocksBack() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

// Reading the game scene leaves many small blocks freed all through the heap (the parsed
// text, gone once the scene is built); the pages they wholly cover go back to the system
// instead of staying with the game while the pictures of the game scene are made.
void GiveFreedPagesBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

int DesktopGame::Run(long long frames) {
    GiveLargeBlocksBack();
    std::string store = StoreFolder();
    // Before any window: a second game on the same saved game goes no further.
    FilePreferenceStore preferences(store);
    if (preferences.readOnly()) return CannotHold(preferences, store);
    std::unique_ptr<SdlBackend> backend;
    try {
        SdlBackend::Options window;
        window.width = options.width;
        window.height = options.height;
        window.simulateNotch = options.notch;
        window.dataFolder = options.dataFolder;
        backend = std::make_unique<SdlBackend>(window);
    } catch (const SdlBackend::DisplayError& e) {
        std::fprintf(stderr, "chefstack: cannot open a window: %s. Use --headless to play without a window.\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chefstack: %s\n", e.what());
        return 1;
    }
    Application::Settings settings;
    settings.dataFolder = options.dataFolder;
    settings.writableFolder = store;
    Application app(*backend, preferences, settings);
    try {
        std::error_code error;
        bool hasLoading = std::filesystem::is_regular_file(app.DataPath("scenes/Loading.json"), error);
        // The loading scene reads the game scene in the background, where a fault would
        // only be logged behind the splash. It is read here instead, as soon as the loading
        // screen's first frame is up (which does not wait for it), so that a fault stops the
        // game at once; the loading scene is handed that scene, so that it is read only once.
        if (hasLoading) {
            std::string gameScene = app.DataPath("scenes/Game.json");
            app.Preload("Game", std::async(std::launch::deferred, [gameScene] { return SceneLoader::LoadFile(gameScene); }));
        }
        app.LoadScene(hasLoading ? "Loading" : "Game");
        for (long long shown = 0; (frames <= 0 || shown < frames) && !app.quitting(); ++shown) {
            app.Frame();
            if (frames > 0 && onFrameShown) onFrameShown();
            if (shown == 0) {
                app.FinishPreload();
                GiveFreedPagesBack();
            }
        }
        if (frames > 0 && onLastFrame) onLastFrame(*backend);
    } catch (const JsonIO::Error& e) {
        std::fprintf(stderr, "chefstack: %s\n", e.what());
        return 2;
    } catch (const DataManager::NewerSaveError& e) {
        // The player may have started the game from the desktop, with no terminal to read.
        std::fprintf(stderr, "chefstack: %s\n", e.what());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Chef Stack", e.what(), nullptr);
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chefstack: %s\n", e.what());
        return 1;
    }
    return 0;
}
