// chefstack_memprobe game|bare SECONDS: plays the desktop game (offscreen, frames paced as
// on a desktop) or runs the bare SDL program beside which it is measured, for SECONDS, then
// prints the process' peak resident memory ("peak_kib N"). The bare program opens a window
// and a renderer, opens one font, rasterises every sprite once and draws them every frame.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Assets/Scripts/GameRegistry.h"
#include "app/DesktopGame.h"
#include "bench/BareSdl.h"
#include "platform/sdl/FontLibrary.h"

namespace {

// Scans /proc/self/status for the line that starts with VmHWM: and lets atol read the number after
// those six characters. atol skips leading blanks and stops at the unit, so "VmHWM:   20480 kB"
// gives 20480. The result is -1 when the file or the line is missing.
long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A setup step that returns 1 ends the run before any frame is drawn; main still prints the peak
// reached so far.
int Bare(double seconds) {
    BareSdl::Window bare(540, 960);
    if (!bare) return 1;
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) return 1;
    std::string fontPath;
    // The first folder that holds the font wins. The error_code overload reports a missing folder
    // as false instead of throwing.
    for (auto& folder : FontLibrary::SearchFolders(CHEF_DATA_DIR)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder + "/DejaVuSans.ttf", error)) {
            fontPath = folder + "/DejaVuSans.ttf";
            break;
        }
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 28);
    if (!font) return 1;
    SDL_Surface* words = TTF_RenderUTF8_Blended(font, "Chef Stack 1,234 K", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = words ? SDL_CreateTextureFromSurface(bare.renderer, words) : nullptr;
    if (words) SDL_FreeSurface(words);
    std::vector<SDL_Texture*> sprites;
    for (auto& entry : std::filesystem::directory_iterator(std::string(CHEF_DATA_DIR) + "/sprites")) {
        if (entry.path().extension() != ".svg") continue;
        if (SDL_Surface* s = IMG_Load(entry.path().c_str())) {
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(bare.renderer, s)) sprites.push_back(t);
            // The decoded pixels are freed before the next file is read, so at most one sprite
            // surface is held at a time.
            SDL_FreeSurface(s);
        }
    }
    // The run is counted in frames, not in elapsed time: 2.5 seconds makes 150 frames, and slow
    // frames make it last longer.
    long long frames = static_cast<long long>(seconds * 60);
    for (long long f = 0; f < frames; ++f) {
        Uint64 start = SDL_GetTicks64();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderClear(bare.renderer);
        int i = 0;
        for (SDL_Texture* t : sprites) {
            // Spreads the sprites by index: number 13 lands at x = 481 % 480 = 1 and y = 689.
            SDL_Rect at{(i * 37) % 480, (i * 53) % 900, 64, 64};
            SDL_RenderCopy(bare.renderer, t, nullptr, &at);
            ++i;
        }
        if (text) SDL_RenderCopy(bare.renderer, text, nullptr, nullptr);
        SDL_RenderPresent(bare.renderer);
        Uint64 spent = SDL_GetTicks64() - start;
        // A frame that took 5 ms waits 11 more. The times are unsigned, so without the test a 20
        // ms frame would wrap around to a huge delay.
        if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
    }
    for (SDL_Texture* t : sprites) SDL_DestroyTexture(t);
    if (text) SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}

int Game(double seconds) {
    GameRegistry::RegisterAll();
    std::filesystem::path store = std::filesystem::temp_directory_path() /
                                  ("chefstack_memprobe_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store);
    CommandLine options;
    options.dataFolder = CHEF_DATA_DIR;
    options.storeFolder = store.string();
    // The game is a temporary, destroyed at the end of this statement, so it is gone before its
    // store folder is removed.
    int status = DesktopGame(options).Run(static_cast<long long>(seconds * 60));
    std::filesystem::remove_all(store);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: chefstack_memprobe game|bare SECONDS\n");
        return 64;
    }
    BareSdl::UseOffscreenDrivers();
    std::string mode = argv[1];
    double seconds = std::atof(argv[2]);
    int status = mode == "game" ? Game(seconds) : Bare(seconds);
    // VmHWM is a high-water mark, so memory the finished run has already freed still counts.
    std::printf("peak_kib %ld\n", PeakKib());
    return status;
}
