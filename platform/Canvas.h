#pragma once
// The portrait canvas every scene is laid out on: 1080 units wide, scaled to the window's
// width, and as tall as the window's shape makes it, from 3:4 (1440) to 9:21 (2520); the
// scenes are authored on the 9:16 reference (1920). Anchored bars keep to the edges, the
// kitchen column and the backgrounds take the room that differs, nothing is stretched.
// Beyond those shapes (a landscape window) the nearest one is shown with bars beside it.
#include <algorithm>

#include "platform/Vec3.h"

namespace Canvas {
inline constexpr float width = 1080;
inline constexpr float height = 1920;
inline constexpr float tallest = 21.0f / 9.0f;   // height / width of the tallest canvas
inline constexpr float widest = 4.0f / 3.0f;     // and of the widest one
// The smallest box a control takes presses in: 44 CSS pixels on a phone 360 CSS pixels wide,
// where the canvas' 1080 units are 3 to a pixel. A smaller picture takes presses in a box of
// this size about its middle.
inline constexpr float fingerSize = 132;
// The smallest text shown: 11 CSS pixels on that phone.
inline constexpr float smallestText = 33;
// Canvas units per world unit: a kitchen floor 2 world units tall is 200 canvas units.
inline constexpr float pixelsPerUnit = 100;

// The canvas for a window (or page) of `windowWidth` x `windowHeight`, any unit.
inline Vec2 SizeFor(float windowWidth, float windowHeight) {
    if (!(windowWidth > 0) || !(windowHeight > 0)) return {width, height};
    return {width, width * std::clamp(windowHeight / windowWidth, widest, tallest)};
}
}  // namespace Canvas
