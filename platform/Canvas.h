#pragma once
// The portrait canvas every scene is laid out on, scaled to the window with its aspect kept.
namespace Canvas {
inline constexpr float width = 1080;
inline constexpr float height = 1920;
// Canvas units per world unit: a kitchen floor 2 world units tall is 200 canvas units.
inline constexpr float pixelsPerUnit = 100;
}  // namespace Canvas
