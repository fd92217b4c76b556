// What the game's probe does, with nothing but SDL, built twice:
//   chefstack_bareprobe start       linked against SDL alone: opens a window, creates a renderer,
//                                   presents once, prints when ("shown_ns N", CLOCK_MONOTONIC)
//   chefstack_bareassetprobe play SECONDS
//                                   with SDL's font and image libraries too: also opens the game's
//                                   font, rasterises the game's pictures at the sizes the game held
//                                   them (the list CHEF_PROBE_PICTURES names, written by the game's
//                                   probe; without it every sprite at 64 x 64 pixels), holds a
//                                   texture for each of the game's texts, draws them with a text
//                                   every frame at 60 frames a second, and plays
//                                   the game's music looping the way the game does with SDL's own
//                                   audio (a float device at the clip's rate, the clip read whole,
//                                   decoded by SDL, added up by SDL's mixing),
//                                   then prints the peak resident memory ("peak_kib N")
#include <SDL.h>
#if CHEF_BARE_ASSETS
#include <SDL_image.h>
#include <SDL_ttf.h>
#endif
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Seconds are widened to long long before the multiplication, so 5 s and 250 ns give 5000000250.
// CLOCK_MONOTONIC is shared by all processes on the machine, which lets a parent subtract a start
// time it took itself from the value printed here.
long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Reads the kernel's high-water mark of resident memory, which does not fall when memory is freed.
// The 6 skips "VmHWM:" and atol passes over the blanks after it. Gives -1 when the file or the
// line is not there.
[[maybe_unused]] long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

#if CHEF_BARE_ASSETS
std::string FontPath() {
    for (const char* folder : {CHEF_DATA_DIR "/fonts", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                               "/usr/share/fonts/TTF", "/usr/local/share/fonts"}) {
        // The error_code overload turns a missing folder into a plain false instead of an
        // exception, so the search goes on to the next one.
        std::error_code error;
        std::string path = std::string(folder) + "/DejaVuSans.ttf";
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return "";
}

// The music, looping.
struct Music {
    // Interleaved 16-bit samples, `channels` to a frame. `at` counts frames, not samples, and
    // `width` is the number of channels the device takes.
    std::vector<Sint16> samples;
    std::size_t at = 0;
    int channels = 1, width = 2;
    std::vector<float> scratch;

    // SDL calls this on its audio thread while the device runs, without a lock here: PlayMusic
    // finishes filling the struct before it unpauses the device. Each call turns the byte count
    // into frames; 4096 bytes for two float channels are 4096 / (4 * 2) = 512 frames.
    static void Feed(void* self, Uint8* stream, int bytes) {
        auto& m = *static_cast<Music*>(self);
        // The mixing call below adds to what the buffer already holds, so it has to start as
        // silence.
        std::fill(stream, stream + bytes, Uint8{0});
        std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * static_cast<std::size_t>(m.width));
        std::size_t length = m.samples.size() / static_cast<std::size_t>(m.channels);
        m.scratch.resize(frames * static_cast<std::size_t>(m.width));
        // The position wraps inside the loop, so one buffer can hold the end of the clip and its
        // beginning: with 1000 frames, 999 is followed by 0. A mono clip gives its one sample to
        // every output channel, and dividing by 32768 brings samples into -1 to just under 1.
        for (std::size_t f = 0; f < frames; ++f, m.at = (m.at + 1) % length)
            for (int c = 0; c < m.width; ++c)
                m.scratch[f * static_cast<std::size_t>(m.width) + static_cast<std::size_t>(c)] =
                    m.samples[m.at * static_cast<std::size_t>(m.channels) + static_cast<std::size_t>(m.channels == 1 ? 0 : c)] / 32768.0f;
        SDL_MixAudioFormat(stream, reinterpret_cast<const Uint8*>(m.scratch.data()), AUDIO_F32SYS, static_cast<Uint32>(bytes),
                           SDL_MIX_MAXVOLUME);
    }
};

// Returns 0 on failure, otherwise a running device. The device keeps a pointer to `music`, which
// must therefore stay in place until the device is closed.
SDL_AudioDeviceID PlayMusic(Music& music) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Music::Feed;
    want.userdata = &music;
    // Only the channel count may differ from the request; SDL converts behind the callback for
    // rate and format, so Feed can rely on floats. The device opens paused, which leaves time to
    // load the clip.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device) return 0;
    std::string bytes;
    {
        std::ifstream file(CHEF_DATA_DIR "/audio/Music.wav", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // SDL decodes into a buffer of its own and the 1 makes it close the stream, so the file's
    // bytes can be released next, before the conversion needs more memory.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &data, &length)) return 0;
    std::string().swap(bytes);
    // A mono clip is stored once and spread out in Feed; any other is converted to the device's
    // channel count, so Feed's channel index stays within a frame.
    music.channels = spec.channels == 1 ? 1 : have.channels;
    music.width = have.channels;
    SDL_AudioCVT convert{};
    SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(music.channels), have.freq);
    if (!convert.needed) {   // already in the mixer's form
        music.samples.assign(reinterpret_cast<const Sint16*>(data), reinterpret_cast<const Sint16*>(data) + length / sizeof(Sint16));
        SDL_FreeWAV(data);
        SDL_PauseAudioDevice(device, 0);
        return device;
    }
    // SDL converts in place and may need more room on the way than the input takes: 1000 bytes
    // with a len_mult of 2 need 2000. The final size is len_cvt.
    std::unique_ptr<Uint8[]> work(new Uint8[static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1))]);
    std::copy(data, data + length, work.get());
    SDL_FreeWAV(data);
    convert.buf = work.get();
    convert.len = static_cast<int>(length);
    if (convert.needed) SDL_ConvertAudio(&convert);
    std::size_t out = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : length;
    const auto* samples = reinterpret_cast<const Sint16*>(work.get());
    music.samples.assign(samples, samples + out / sizeof(Sint16));
    work.reset();
    SDL_PauseAudioDevice(device, 0);
    return device;
}

int Play(SDL_Renderer* renderer, double seconds) {
    Music music;
    SDL_AudioDeviceID device = PlayMusic(music);
    if (!device) return 1;
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(FontPath().c_str(), 28);
    if (!font) return 1;
    SDL_Surface* words = TTF_RenderUTF8_Blended(font, "Chef Stack 1,234 K", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = words ? SDL_CreateTextureFromSurface(renderer, words) : nullptr;
    if (words) SDL_FreeSurface(words);
    std::vector<SDL_Texture*> sprites;
    // The SVG is rasterised directly at the requested size. The loader leaves the stream open,
    // hence the close below; a picture that fails to load is left out.
    auto picture = [&](const std::string& path, int w, int h) {
        SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
        if (SDL_Surface* s = in ? IMG_LoadSizedSVG_RW(in, w, h) : nullptr) {
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) sprites.push_back(t);
            SDL_FreeSurface(s);
        }
        if (in) SDL_RWclose(in);
    };
    // Stands in at the same size, 4 bytes a pixel: 64 x 64 takes 16384 bytes. Filling writes every
    // pixel, so the memory becomes resident, and the half-transparent white makes drawing it a
    // real blend.
    auto blank = [&](int w, int h) {
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 128));
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) sprites.push_back(t);
            SDL_FreeSurface(s);
        }
    };
    const char* list = std::getenv("CHEF_PROBE_PICTURES");
    std::ifstream held(list ? list : "");
    if (held) {
        std::string kind, name;
        int w = 0, h = 0;
        // Reads word by word, for example "picture Pan 64 64". A size that is not a number puts
        // the stream in a failed state and ends the loop.
        while (held >> kind) {
            if (kind == "picture" && held >> name >> w >> h) {
                std::string svg = std::string(CHEF_DATA_DIR "/sprites/") + name + ".svg";
                std::error_code error;
                if (name.find('/') == std::string::npos && std::filesystem::is_regular_file(svg, error)) picture(svg, w, h);
                else blank(w, h);   // a picture the game paints itself
            } else if (kind == "text" && held >> w >> h) {
                blank(w, h);
            }
        }
    } else {
        for (auto& entry : std::filesystem::directory_iterator(CHEF_DATA_DIR "/sprites"))
            if (entry.path().extension() == ".svg") picture(entry.path().string(), 64, 64);
    }
    long long frames = static_cast<long long>(seconds * 60);
    for (long long f = 0; f < frames; ++f) {
        Uint64 start = SDL_GetTicks64();
        SDL_Event e;
        // Events are taken and dropped so that the queue does not fill up.
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderClear(renderer);
        int i = 0;
        for (SDL_Texture* t : sprites) {
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            // Spreads the pictures while keeping each top left corner inside the 540 x 960 window:
            // number 13 lands at 481 % 480 = 1 and 689.
            SDL_Rect at{(i * 37) % 480, (i * 53) % 900, w, h};
            SDL_RenderCopy(renderer, t, nullptr, &at);
            ++i;
        }
        // With no target rectangle the text is stretched over the whole window, on top of the
        // pictures.
        if (text) SDL_RenderCopy(renderer, text, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        Uint64 spent = SDL_GetTicks64() - start;
        // A frame that took 5 ms waits 11 more; one that took 16 or longer goes straight on.
        if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
    }
    for (SDL_Texture* t : sprites) SDL_DestroyTexture(t);
    if (text) SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    TTF_Quit();
    // Closing stops the callback before `music` is destroyed on return.
    SDL_CloseAudioDevice(device);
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
    // SDL reads these when its subsystems start, so they must come before SDL_Init. They match the
    // game probe's settings, so both programs draw in software without a display or sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Audio is left to PlayMusic, so the start measurement does not include it.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    int status = 0;
    if (mode == "start") {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        // The clock is read after the present returns and before any teardown.
        std::printf("shown_ns %lld\n", MonotonicNs());
    } else {
        status = Play(renderer, std::atof(argv[2]));
        // Printed even if Play failed; the exit status tells the two cases apart.
        std::printf("peak_kib %ld\n", PeakKib());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
