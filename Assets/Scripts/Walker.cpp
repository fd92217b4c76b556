/*
 * Prepares a walk's direction and flips a figure by adding 180 degrees to its angle.
 */
#include "Assets/Scripts/Walker.h"


void Walker::HeadFor(Vec3 target) {
    walkTarget = target;
    Vec3 toTarget = target - here;
    float length = toTarget.Magnitude();
    // A target equal to `here` gets a zero direction instead of a division by zero.
    heading = length > 0 ? toTarget * (1.0f / length) : Vec3{};
}

void Walker::TurnAround(GameObject* figure) {
    if (!figure) return;
    float y = figure->localEulerAngles.y + 180.0f;
    // 270 + 180 = 450 becomes 90.
    if (y >= 360.0f) y -= 360.0f;
    figure->localEulerAngles.y = y;
}
