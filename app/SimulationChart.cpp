/*
 * Draws the samples and milestones of one run as a PNG, in software on an SDL surface, so no
 * window is needed. Write first fixes the two scales, linear in time and logarithmic in value, and
 * then paints from back to front: grid and axes, milestones, curves, heading and key. Everything
 * goes through Canvas, which places pixels, while the X and Y helpers turn game seconds and
 * amounts into positions. Failures come back as text, and an empty string means the file was
 * written. The milestone labels are cut out of the names that Simulation::Run composes, so the two
 * must change together.
 */
#include "app/SimulationChart.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/ImageLibrary.h"

namespace {

using Colour = SimulationChart::Colour;
// The chart's own curves use SimulationChart's colours, which the key shares.
const Colour ink{40, 32, 26}, grid{226, 220, 212}, idleColour{90, 160, 90}, floorColour{120, 110, 100},
    lastColour{130, 60, 160}, feeColour{235, 170, 170};

// Borrows the surface, which has to outlive it; Write owns and frees it.
class Canvas {
public:
    explicit Canvas(SDL_Surface* surface) : surface(surface) {}

    void Fill(int x, int y, int w, int h, const Colour& c) {
        SDL_Rect r{x, y, w, h};
        // SDL_FillRect clips to the surface, so marks that reach over the edge need no check.
        // SDL_MapRGB makes the pixel fully opaque.
        SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b)));
    }
    // Stamps small squares along the line, about one pixel apart on its longer axis, so that no
    // gaps appear: from (0,0) to (100,50) takes 101 stamps.
    void Line(double x0, double y0, double x1, double y1, Colour c, int thickness) {
        // The minimum of 1 avoids a division by zero when both ends coincide; such a line becomes
        // a dot.
        double steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1.0});
        for (int i = 0; i <= static_cast<int>(steps); ++i) {
            double t = i / steps;
            Fill(static_cast<int>(std::lround(x0 + (x1 - x0) * t)) - thickness / 2,
                 static_cast<int>(std::lround(y0 + (y1 - y0) * t)) - thickness / 2, thickness, thickness, c);
        }
    }
    void DashedVertical(int x, int top, int bottom, Colour c) {
        // Dashes of 6 pixels with gaps of 4; the last one is cut so that it doesn't run below
        // `bottom`.
        for (int y = top; y < bottom; y += 10) Fill(x, y, 2, std::min(6, bottom - y), c);
    }
    // `align`: 0 left, 1 centre, 2 right of x; returns the text's width.
    int Text(TTF_Font* font, const std::string& text, int x, int y, Colour c, int align = 0) {
        // Without a font the text is left out and counts as 0 wide, and the rest of the chart is
        // still drawn.
        if (!font || text.empty()) return 0;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255});
        if (!rendered) return 0;
        SDL_Rect at{x - (align == 1 ? rendered->w / 2 : align == 2 ? rendered->w : 0), y, rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, surface, &at);
        // The width is read before the surface is freed, for callers that place the next item
        // after this text.
        int w = rendered->w;
        SDL_FreeSurface(rendered);
        return w;
    }

private:
    SDL_Surface* surface;
};

// Shortens an amount by thousands: 1500 becomes "1.5K". The group stops at the last suffix, so
// larger amounts keep a longer number, as 1e27 gives "1000ad". Amounts below 1 stay as they are.
std::string Money(double value) {
    static const char* suffix[] = {"", "K", "M", "B", "T", "aa", "ab", "ac", "ad"};
    int group = 0;
    while (value >= 1000 && group < 8) value /= 1000, ++group;
    char text[32];
    std::snprintf(text, sizeof text, "%g%s", value, suffix[group]);
    return text;
}

}  // namespace

std::string SimulationChart::Write(const Simulation::Result& result, const std::string& path, const std::string& dataFolder) {
    bool startedTtf = false;
    // The font library may already be running for the caller, so it is only shut down at the end
    // if it was started here.
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) return std::string("cannot start the font library: ") + TTF_GetError();
        startedTtf = true;
    }
    std::string error;
    {
        // Declared outside the try so that it lasts through the drawing, and inside this block so
        // that it is destroyed before TTF_Quit.
        std::unique_ptr<FontLibrary> fonts;
        try {
            fonts = std::make_unique<FontLibrary>(dataFolder);
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
        // An earlier font error is kept; the first failure is the one reported.
        if (error.empty() && !surface) error = std::string("cannot make the chart's surface: ") + SDL_GetError();
        if (error.empty()) {
            Canvas canvas(surface.get());
            TTF_Font* title = fonts->Get(26, true);
            TTF_Font* label = fonts->Get(17, false);
            TTF_Font* small = fonts->Get(13, false);
            canvas.Fill(0, 0, width, height, {255, 253, 249});

            // The margins hold the text outside the plot: amounts on the left, heading, key and
            // floor numbers above, hours, days and the axis title below.
            const int left = 110, right = width - 40, top = 110, bottom = height - 80;
            // Keeps X from dividing by zero for a run of no length.
            double hours = std::max(result.hours, 1e-6);
            // The value range: powers of ten around every positive cash and income.
            double low = 1e300, high = 0;
            for (const Simulation::Sample& s : result.samples)
                for (double v : {s.cash, s.income, s.idleIncome})
                    if (v > 0) low = std::min(low, v), high = std::max(high, v);
            // With nothing positive to show, the axis falls back to 1 to 10.
            if (high <= 0) low = 1, high = 10;
            int lowExp = static_cast<int>(std::floor(std::log10(low)));
            // At least one decade is kept, or Y would divide by zero when all values are the same
            // power of ten. Values from 3 to 45000 give exponents 0 to 5.
            int highExp = std::max(lowExp + 1, static_cast<int>(std::ceil(std::log10(high))));
            auto X = [&](double seconds) { return left + (right - left) * (seconds / 3600 / hours); };
            // Takes positive values only, because of the logarithm. With exponents 0 to 5, 1000
            // lies three fifths of the way up; screen y grows downwards, so the height is taken
            // off `bottom`.
            auto Y = [&](double v) {
                double e = (std::log10(v) - lowExp) / (highExp - lowExp);
                return bottom - (bottom - top) * e;
            };

            // grid and axes
            for (int e = lowExp; e <= highExp; ++e) {
                int y = static_cast<int>(std::lround(Y(std::pow(10.0, e))));
                canvas.Fill(left, y, right - left, 1, grid);
                canvas.Text(label, Money(std::pow(10.0, e)), left - 10, y - 10, ink, 2);
            }
            // hours along the axis for a run of up to two days; days beyond that, each day's
            // beginning a darker line and its number under the axis
            int hourStep = hours <= 4 ? 1 : hours <= 12 ? 2 : hours <= 48 ? 4 : 0;
            for (int h = 0; hourStep > 0 && h <= static_cast<int>(hours); h += hourStep) {
                int x = static_cast<int>(std::lround(X(h * 3600.0)));
                canvas.Fill(x, top, 1, bottom - top, grid);
                canvas.Text(label, std::to_string(h) + " h", x, bottom + 8, ink, 1);
            }
            if (hours > 24) {
                int days = static_cast<int>(std::ceil(hours / 24));
                double dayWidth = (right - left) * 24 / hours;
                // Picks the closest spacing that leaves a day label at least 70 pixels: at 20
                // pixels a day, 1 and 2 are too tight and 5 gives 100, so days 1, 6, 11 and so on
                // are named. If none is wide enough, 30 stays.
                int every = 1;
                for (int e : {1, 2, 5, 7, 10, 30}) {
                    every = e;
                    if (dayWidth * e >= 70) break;
                }
                for (int d = 0; d < days; ++d) {
                    int x = static_cast<int>(std::lround(X(d * 86400.0)));
                    if (d > 0) canvas.Fill(x, top, 1, bottom - top, dayColour);
                    if (d % every != 0) continue;
                    // Centres the label on the part of the day that was played. In a 36-hour run
                    // the second day spans 1.0 to 1.5, so its label sits at 1.25, while a full day
                    // uses its own middle.
                    double middle = X(std::min(d + 0.5, hours / 24 - (hours / 24 - d) / 2) * 86400.0);
                    // Between 24 and 48 hours both scales are drawn, so the day names move to a
                    // lower row in the smaller font.
                    canvas.Text(hourStep > 0 ? small : label, "day " + std::to_string(d + 1),
                                static_cast<int>(std::lround(middle)), bottom + (hourStep > 0 ? 28 : 8), dayColour, 1);
                }
            }
            canvas.Fill(left, top, 2, bottom - top, ink);
            canvas.Fill(left, bottom, right - left, 2, ink);
            canvas.Text(label, hourStep > 0 ? "game time (hours, away time included)" : "game time (days, away time included)",
                        (left + right) / 2, bottom + 48, ink, 1);

            // milestones under the curves
            // floor numbers over their ticks, on two rows, where there is room for them
            int lastLabel[2] = {-100, -100};
            for (const Simulation::Milestone& m : result.milestones) {
                int x = static_cast<int>(std::lround(X(m.time)));
                using Kind = Simulation::Milestone::Kind;
                switch (m.kind) {
                    case Kind::Floor: {
                        canvas.Fill(x, top - 6, 1, 12, floorColour);
                        std::string number = m.name.substr(m.name.find(' ') + 1);
                        for (int row = 0; row < 2; ++row) {
                            // Numbers in a row stay at least 20 pixels apart. With ticks at 200,
                            // 210, 215 and 222, the first takes the lower row, the second the
                            // upper, the third goes without a number and the fourth fits the lower
                            // row again.
                            if (x - lastLabel[row] < 20) continue;
                            canvas.Text(small, number, x, top - 22 - 14 * row, floorColour, 1);
                            lastLabel[row] = x;
                            break;
                        }
                        break;
                    }
                    case Kind::BarrierFee: canvas.DashedVertical(x, top, bottom, feeColour); break;
                    case Kind::BarrierOpened:
                        canvas.Fill(x, top, 2, bottom - top, barrierColour);
                        // Skips the 8 characters of "Barrier " and reads up to the next space, so
                        // "Barrier 12 opened" gives "B12".
                        canvas.Text(small, "B" + m.name.substr(8, m.name.find(' ', 8) - 8), x + 3, bottom - 18, barrierColour);
                        break;
                    case Kind::FirstManager:
                        canvas.DashedVertical(x, top, bottom, managerColour);
                        canvas.Text(small, "first manager", x + 4, top + 6, managerColour);
                        break;
                    case Kind::LastFloor:
                        canvas.Fill(x, top, 3, bottom - top, lastColour);
                        canvas.Text(small, "last floor", x + 5, top + 22, lastColour);
                        break;
                }
            }

            // the curves; across an absence (no samples for minutes) the cash holds until the
            // return and an income is the average over the whole absence, so both draw as steps
            auto curve = [&](double Simulation::Sample::*field, Colour c, int thickness, bool average) {
                bool have = false;
                double px = 0, py = 0, pt = 0;
                for (const Simulation::Sample& s : result.samples) {
                    double v = s.*field;
                    // Zero has no place on a log scale, so the curve breaks here and starts afresh
                    // at the next positive value.
                    if (v <= 0) {
                        have = false;
                        continue;
                    }
                    double x = X(s.time), y = Y(v);
                    // More than 300 seconds between samples is taken for an absence. A sampling
                    // interval above that would turn ordinary play into steps too.
                    if (have && s.time - pt > 300) {
                        // A held value runs level at the old height and jumps at the end; an
                        // average jumps at once and runs level at the new height. Either way one
                        // of the two upright lines has no length.
                        double stepY = average ? y : py;
                        canvas.Line(px, py, px, stepY, c, thickness);
                        canvas.Line(px, stepY, x, stepY, c, thickness);
                        canvas.Line(x, stepY, x, y, c, thickness);
                    } else if (have) {
                        canvas.Line(px, py, x, y, c, thickness);
                    }
                    px = x, py = y, pt = s.time, have = true;
                }
            };
            // Cash comes last and thickest, so it stays on top where curves cross.
            curve(&Simulation::Sample::idleIncome, idleColour, 2, false);
            curve(&Simulation::Sample::income, incomeColour, 2, true);
            curve(&Simulation::Sample::cash, cashColour, 3, false);

            // title and legend
            char heading[160];
            if (result.hours > 24)
                std::snprintf(heading, sizeof heading, "Chef Stack balance run: %s player, %g h (%g days)",
                              result.strategy.c_str(), result.hours, result.hours / 24);
            else
                std::snprintf(heading, sizeof heading, "Chef Stack balance run: %s player, %g h", result.strategy.c_str(),
                              result.hours);
            canvas.Text(title, heading, left, 18, ink);
            int x = left;
            auto key = [&](Colour c, const std::string& text) {
                canvas.Fill(x, 66, 26, 4, c);
                // Moves on by the swatch and its gap (32), the measured text and a space of 18, so
                // a text 40 wide puts the next entry 90 pixels further.
                x += 32 + canvas.Text(label, text, x + 32, 56, ink) + 18;
            };
            key(cashColour, "cash");
            key(incomeColour, "income per second");
            key(idleColour, "idle income");
            key(floorColour, "floor (number)");
            key(feeColour, "fee paid");
            key(barrierColour, "barrier opened");
            key(managerColour, "first manager");
            key(lastColour, "last floor");
            canvas.Text(label, "log scale", right, 24, ink, 2);

            // A null library means PNG support could not be had; Failure supplies the reason,
            // whereas a failed save reports through SDL.
            const ImageLibrary* images = ImageLibrary::Get();
            if (!images)
                error = "cannot write " + path + ": " + ImageLibrary::Failure();
            else if (images->SavePNG(surface.get(), path.c_str()) != 0)
                error = "cannot write " + path + ": " + SDL_GetError();
        }
    }
    // Comes after the block above, when the font objects and the surface are gone.
    if (startedTtf) TTF_Quit();
    return error;
}
