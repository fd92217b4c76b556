// What the game's probe does, with nothing but SDL, built twice:
//   chefstack_bareprobe start       linked against SDL alone: opens a window, creates a renderer,
//                                   presents once, prints when ("shown_ns N", CLOCK_MONOTONIC)
//   chefstack_bareassetprobe play SECONDS
//                                   with SDL's font and image libraries too: also opens the game's
//                                   font, rasterises every sprite once at 64 x 64 pixels and draws
//                                   them with a text every frame at 60 frames a second, then prints
//                                   the peak resident memory ("peak_kib N")
#include <SDL.h>
#if CHEF_BARE_ASSETS
#include <SDL_image.h>
#include <SDL_ttf.h>
#endif
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives a bare SDL baseline, measured by one line printed to stdout. main checks the mode, forces
// an offscreen software renderer and then either presents one frame and prints the clock, or hands
// the renderer to Play and prints the peak memory afterwards. Play has two bodies, chosen at build
// time by CHEF_BARE_ASSETS, and its result becomes the exit status.
long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Reads the kernel's high-water mark, so memory already freed still counts. Gives -1 when the file
// or the line is absent.
[[maybe_unused]] long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

#if CHEF_BARE_ASSETS
// The first folder holding the font wins, the game's own before the system ones. The error_code
// overload makes a missing folder a plain false instead of an exception.
std::string FontPath() {
    for (const char* folder : {CHEF_DATA_DIR "/fonts", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                               "/usr/share/fonts/TTF", "/usr/local/share/fonts"}) {
        std::error_code error;
        std::string path = std::string(folder) + "/DejaVuSans.ttf";
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return "";
}

int Play(SDL_Renderer* renderer, double seconds) {
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(FontPath().c_str(), 28);
    if (!font) return 1;
    SDL_Surface* words = TTF_RenderUTF8_Blended(font, "Chef Stack 1,234 K", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = words ? SDL_CreateTextureFromSurface(renderer, words) : nullptr;
    if (words) SDL_FreeSurface(words);
    std::vector<SDL_Texture*> sprites;
    for (auto& entry : std::filesystem::directory_iterator(CHEF_DATA_DIR "/sprites")) {
        if (entry.path().extension() != ".svg") continue;
        SDL_RWops* in = SDL_RWFromFile(entry.path().c_str(), "rb");
        if (SDL_Surface* s = in ? IMG_LoadSizedSVG_RW(in, 64, 64) : nullptr) {
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) sprites.push_back(t);
            SDL_FreeSurface(s);
        }
        // The sized SVG loader leaves the stream open, so it is closed here whether or not the
        // image loaded.
        if (in) SDL_RWclose(in);
    }
    // The frame count is fixed up front: 2.5 seconds gives 150 frames. Slow frames lengthen the
    // run instead of being dropped.
    long long frames = static_cast<long long>(seconds * 60);
    for (long long f = 0; f < frames; ++f) {
        Uint64 start = SDL_GetTicks64();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderClear(renderer);
        int i = 0;
        for (SDL_Texture* t : sprites) {
            // Spreads the sprites by index, the same way every frame: sprite 13 lands at x = 481 %
            // 480 = 1 and y = 689.
            SDL_Rect at{(i * 37) % 480, (i * 53) % 900, 64, 64};
            SDL_RenderCopy(renderer, t, nullptr, &at);
            ++i;
        }
        if (text) SDL_RenderCopy(renderer, text, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        Uint64 spent = SDL_GetTicks64() - start;
        // The test comes before the subtraction because spent is unsigned, and 16 - spent would
        // wrap on a slow frame.
        if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
    }
    for (SDL_Texture* t : sprites) SDL_DestroyTexture(t);
    if (text) SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}
#else
int Play(SDL_Renderer*, double) { return 64; }
#endif

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "start" && !(mode == "play" && argc > 2)) {
        std::fprintf(stderr, "usage: chefstack_bareprobe start | chefstack_bareassetprobe play SECONDS\n");
        return 64;
    }
    // SDL reads these when it picks its drivers, so they must be set before SDL_Init. The final 1
    // replaces values inherited from the caller.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    int status = 0;
    if (mode == "start") {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        // The clock is read after the present call has returned, so presenting is part of the
        // measured time.
        std::printf("shown_ns %lld\n", MonotonicNs());
    } else {
        status = Play(renderer, std::atof(argv[2]));
        std::printf("peak_kib %ld\n", PeakKib());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
