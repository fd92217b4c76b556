// Makes the game's sound cues and its background tune as 16-bit mono 22050 Hz WAV files.
// Everything is synthesised from sine partials and softly filtered noise with gentle
// envelopes, then scaled to a modest peak, so nothing clicks, clips or shrills.
//
//     tools/make-sounds            (builds this file and writes data/audio/*.wav)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// ---- building blocks ----

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Quick rise, exponential fall: a plucked or struck sound.
double Pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Smooth rise and fall over `length` seconds: a swell.
double Swell(double t, double length) {
    if (t < 0 || t > length) return 0;
    return std::sin(pi * t / length) * std::sin(pi * t / length);
}

// A soft bell or electric-piano tone: a sine with a little of its octave and twelfth,
// the upper partials dying away faster than the fundamental.
void Bell(Buffer& out, double start, double frequency, double length, double gain, double decay = 0.25) {
    int from = static_cast<int>(start * rate);
    int count = static_cast<int>(length * rate);
    int release = std::min(count, static_cast<int>(0.03 * rate));   // no click where the note is cut
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double tail = std::min(1.0, static_cast<double>(count - i) / release);
        double v = tail * std::sin(2 * pi * frequency * t) * Pluck(t, 0.006, decay) +
                   tail * 0.25 * std::sin(2 * pi * 2 * frequency * t) * Pluck(t, 0.004, decay * 0.4) +
                   tail * 0.08 * std::sin(2 * pi * 3 * frequency * t) * Pluck(t, 0.003, decay * 0.2);
        std::size_t at = static_cast<std::size_t>(from + i);
        if (at < out.size()) out[at] += gain * v;
    }
}

// A sine whose pitch glides from `f0` to `f1`, under a swell.
void Glide(Buffer& out, double start, double f0, double f1, double length, double gain) {
    int from = static_cast<int>(start * rate);
    int count = static_cast<int>(length * rate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double k = t / length;
        double f = f0 + (f1 - f0) * k * k * (3 - 2 * k);
        phase += 2 * pi * f / rate;
        double v = std::sin(phase) + 0.15 * std::sin(2 * phase);
        std::size_t at = static_cast<std::size_t>(from + i);
        if (at < out.size()) out[at] += gain * v * Swell(t, length);
    }
}

// Noise through a one-pole low-pass: a rustle, never a hiss.
void Rustle(Buffer& out, double start, double length, double gain, double smoothing, std::uint32_t seed) {
    int from = static_cast<int>(start * rate);
    int count = static_cast<int>(length * rate);
    double low = 0, lower = 0;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        low += (white - low) * smoothing;
        lower += (low - lower) * smoothing;
        double t = static_cast<double>(i) / rate;
        std::size_t at = static_cast<std::size_t>(from + i);
        // remove the deepest rumble: what is left is the papery middle
        if (at < out.size()) out[at] += gain * (low - 0.6 * lower) * Swell(t, length);
    }
}

// ---- finishing ----

// Scales the whole sound to `peak` (well below full scale) and fades its ends over a few
// milliseconds so that it starts and stops without a click.
void Finish(Buffer& sound, double peak, double fade = 0.004) {
    double highest = 0;
    for (double v : sound) highest = std::max(highest, std::fabs(v));
    if (highest > 0)
        for (double& v : sound) v *= peak / highest;
    int edge = std::min(static_cast<int>(fade * rate), static_cast<int>(sound.size() / 2));
    for (int i = 0; i < edge; ++i) {
        double k = static_cast<double>(i) / edge;
        sound[i] *= k;
        sound[sound.size() - 1 - i] *= k;
    }
}

bool WriteWav(const std::string& path, const Buffer& sound) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    auto u32 = [&](std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, file);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, file);
    };
    std::uint32_t bytes = static_cast<std::uint32_t>(sound.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(rate);
    u32(rate * 2);   // bytes per second
    u16(2);          // bytes per frame
    u16(16);         // bits per sample
    std::fwrite("data", 1, 4, file);
    u32(bytes);
    for (double v : sound) {
        double clamped = std::clamp(v, -1.0, 1.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    bool ok = std::fclose(file) == 0;
    return ok;
}

Buffer Silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * rate), 0.0); }

// ---- the cues ----

// A panel opens: a round little "bloop" upward.
Buffer Popup() {
    Buffer s = Silence(0.22);
    Glide(s, 0, 420, 760, 0.16, 1.0);
    Bell(s, 0.05, 1040, 0.17, 0.25, 0.05);
    Finish(s, 0.42);
    return s;
}

// A gentle two-note "no": a falling third, muted.
Buffer Notification() {
    Buffer s = Silence(0.5);
    Bell(s, 0.0, Note(7), 0.3, 1.0, 0.12);    // E5
    Bell(s, 0.13, Note(3), 0.37, 1.0, 0.16);  // C5
    Finish(s, 0.4);
    return s;
}

// Free cash taken: a bright rising arpeggio with a shimmer at the top.
Buffer Rewarded() {
    Buffer s = Silence(0.95);
    const int steps[] = {3, 7, 10, 15, 19};   // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) Bell(s, i * 0.08, Note(steps[i]), 0.9 - i * 0.08, 0.8, 0.22);
    Bell(s, 0.42, Note(22), 0.5, 0.3, 0.25);
    Finish(s, 0.45);
    return s;
}

// A station upgrade bought: a quick upward run that lands on a warm chord.
Buffer Upgrade() {
    Buffer s = Silence(0.7);
    Glide(s, 0, 300, 620, 0.18, 0.5);
    Bell(s, 0.12, Note(-2), 0.55, 0.7, 0.2);   // G4
    Bell(s, 0.16, Note(3), 0.55, 0.7, 0.2);    // C5
    Bell(s, 0.20, Note(7), 0.5, 0.7, 0.22);    // E5
    Finish(s, 0.45);
    return s;
}

// A manager's skill switched on: a swelling power-up with a soft wobble.
Buffer Boost() {
    Buffer s = Silence(0.75);
    int count = static_cast<int>(0.62 * rate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double k = t / 0.62;
        double f = 260 + 520 * k * k + 14 * std::sin(2 * pi * 9 * t);
        phase += 2 * pi * f / rate;
        s[i] += (std::sin(phase) + 0.3 * std::sin(2 * phase)) * Swell(t, 0.62) * (0.6 + 0.4 * k);
    }
    Bell(s, 0.48, Note(15), 0.27, 0.5, 0.12);   // C6 on arrival
    Finish(s, 0.42);
    return s;
}

// A manager hired: the contract's paper is picked up and signed.
Buffer Paper() {
    Buffer s = Silence(0.42);
    Rustle(s, 0.0, 0.16, 1.0, 0.35, 7);
    Rustle(s, 0.12, 0.12, 0.7, 0.45, 11);
    Rustle(s, 0.24, 0.16, 0.9, 0.3, 23);
    Finish(s, 0.32);
    return s;
}

// Coins start flying: a light, quick three-note sparkle.
Buffer Collect() {
    Buffer s = Silence(0.42);
    Bell(s, 0.00, Note(22), 0.3, 0.8, 0.08);   // G6
    Bell(s, 0.06, Note(27), 0.3, 0.7, 0.08);   // C7
    Bell(s, 0.12, Note(31), 0.3, 0.6, 0.09);   // E7
    Finish(s, 0.3);
    return s;
}

// One coin arrives: a tiny soft "ting" (it plays many times in a row).
Buffer Cash() {
    Buffer s = Silence(0.2);
    Bell(s, 0, Note(24), 0.2, 0.8, 0.05);      // A6
    Bell(s, 0, Note(31), 0.2, 0.3, 0.03);      // E7
    Finish(s, 0.22);
    return s;
}

// A shop row delivered: a short cheerful "ta-da".
Buffer Purchased() {
    Buffer s = Silence(1.0);
    for (int step : {3, 7, 10}) Bell(s, 0.0, Note(step), 0.25, 0.6, 0.09);   // C major, short
    for (int step : {3, 7, 10, 15}) Bell(s, 0.2, Note(step), 0.8, 0.6, 0.3);  // and held, with C6
    Finish(s, 0.45);
    return s;
}

// Any other press: a soft, short wooden tick, low and quiet, that never tires.
Buffer Tap() {
    Buffer s = Silence(0.09);
    Bell(s, 0, 880, 0.07, 0.7, 0.012);          // A5, damped at once
    Bell(s, 0, 1320, 0.05, 0.25, 0.006);
    Rustle(s, 0, 0.02, 0.35, 0.5, 5);           // the finger's touch
    Finish(s, 0.22, 0.003);
    return s;
}

// A new floor: a deep thump of the floor set in place, then a bright chord climbing
// into a held major triad.
Buffer NewFloor() {
    Buffer s = Silence(1.05);
    Glide(s, 0, 150, 90, 0.14, 1.0);            // the thump
    Rustle(s, 0.0, 0.1, 0.5, 0.25, 31);
    const int steps[] = {-2, 3, 7, 10};         // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) Bell(s, 0.12 + i * 0.06, Note(steps[i]), 0.8 - i * 0.05, 0.7, 0.3);
    Bell(s, 0.36, Note(15), 0.65, 0.35, 0.35);  // C6 on top
    Finish(s, 0.45);
    return s;
}

// A barrier opens: a latch clicks, the planks sweep away, and a wide chord rings out.
Buffer BarrierOpen() {
    Buffer s = Silence(1.3);
    Bell(s, 0.0, 1900, 0.05, 0.6, 0.01);        // the latch
    Bell(s, 0.05, 1500, 0.05, 0.5, 0.01);
    Rustle(s, 0.08, 0.35, 0.8, 0.2, 43);        // the planks
    Glide(s, 0.08, 260, 700, 0.32, 0.45);
    for (int step : {-9, -2, 3, 7, 10, 15})     // C4 G4 C5 E5 G5 C6, a held open chord
        Bell(s, 0.38, Note(step), 0.9, 0.55, 0.45);
    Finish(s, 0.45);
    return s;
}

// ---- the background tune ----

// Eight bars at 100 beats a minute (19.2 s), a soft chord pattern, a walking bass and a
// simple pentatonic tune. Notes are written into the loop modulo its length, so the tails
// of the last bar ring on into the first and the loop has no seam.
Buffer Music() {
    const double beat = 0.6;
    const int beats = 32;
    Buffer loop = Silence(beat * beats);
    auto wrapped = [&](double start, const std::function<void(Buffer&)>& draw) {
        // Draw into a scratch buffer a little longer than the note and fold it in.
        Buffer scratch = Silence(3.0);
        draw(scratch);
        std::size_t from = static_cast<std::size_t>(start * rate);
        for (std::size_t i = 0; i < scratch.size(); ++i) loop[(from + i) % loop.size()] += scratch[i];
    };
    // C - Am - F - G, twice; chords as semitones from A4.
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const int roots[4] = {-21, -24, -28, -26};
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = chords[bar % 4];
        for (int b = 0; b < 4; ++b) {
            double t = (bar * 4 + b) * beat;
            // chord on beats 1 and 3, softly repeated on 2 and 4
            double g = (b % 2 == 0) ? 0.22 : 0.12;
            for (int n = 0; n < 3; ++n) wrapped(t + n * 0.012, [&](Buffer& s) { Bell(s, 0, Note(chord[n]), 1.6, g, 0.5); });
            int bass = roots[bar % 4] + (b == 2 ? 7 : 0);
            if (b % 2 == 0) wrapped(t, [&](Buffer& s) { Bell(s, 0, Note(bass), 1.4, 0.35, 0.45); });
        }
    }
    // The tune: pairs of (beat, semitone); C major pentatonic, calm steps.
    const double tune[][2] = {
        {0, 3}, {1, 7}, {2, 10}, {3.5, 7},     {4, 12}, {5, 10}, {6, 7}, {7, 5},
        {8, 5}, {9, 7}, {10, 10}, {11.5, 12},  {12, 10}, {13, 7}, {14, 5}, {15, 3},
        {16, 3}, {17, 7}, {18, 10}, {19.5, 15}, {20, 12}, {21, 10}, {22, 12}, {23, 10},
        {24, 8}, {25, 7}, {26, 5}, {27.5, 7},  {28, 5}, {29, 3}, {30, 0}, {31, 2},
    };
    for (const auto& n : tune) {
        double t = n[0] * beat;
        wrapped(t, [&](Buffer& s) { Bell(s, 0, Note(static_cast<int>(n[1])), 1.2, 0.3, 0.35); });
    }
    // The loop already folds its own tails; no fades, which would dip at the seam.
    double highest = 0;
    for (double v : loop) highest = std::max(highest, std::fabs(v));
    for (double& v : loop) v *= 0.3 / highest;
    return loop;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "data/audio";
    struct Cue {
        const char* name;
        Buffer (*make)();
    };
    const Cue cues[] = {{"Popup", Popup},     {"Notification", Notification}, {"Rewarded", Rewarded},
                        {"Upgrade", Upgrade}, {"Boost", Boost},               {"Paper", Paper},
                        {"Collect", Collect}, {"Cash", Cash},                 {"Purchased", Purchased},
                        {"Tap", Tap},         {"NewFloor", NewFloor},         {"BarrierOpen", BarrierOpen},
                        {"Music", Music}};
    for (const Cue& cue : cues) {
        Buffer sound = cue.make();
        std::string path = folder + "/" + cue.name + ".wav";
        if (!WriteWav(path, sound)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-14s %6.2f s\n", cue.name, static_cast<double>(sound.size()) / rate);
    }
    return 0;
}
