#pragma once
// One placed picture: a sprite's unit square (u, v in 0..1, v up) mapped by an affine
// transform onto the canvas (y up). Skeletons hand these to the renderer part by part.
//
//     x' = a*u + c*v + tx,  y' = b*u + d*v + ty     with m = {a, b, c, d, tx, ty}
#include <string>

#include "platform/Vec3.h"

struct SpriteDraw {
    std::string sprite;               // picture name in data/sprites (without ".svg")
    float m[6] = {1, 0, 0, 1, 0, 0};  // unit square to canvas units
    Color tint;                       // multiplied with the picture's colours
    Vec2 pixelSize;                   // canvas size to rasterise the picture at (before the window scale)
};
