#include "Assets/Scripts/Walker.h"

#include "platform/Time.h"

void Walker::HeadFor(Vec3 target) {
    walkTarget = target;
    Vec3 toTarget = target - here;
    float length = toTarget.Magnitude();
    heading = length > 0 ? toTarget * (1.0f / length) : Vec3{};
}

bool Walker::Step(GameObject& object, float speed) {
    float sqr = (walkTarget - here).SqrMagnitude();
    if (sqr < 1e-10f) return true;
    float reach = speed * Time::deltaTime;
    here = sqr <= reach * reach ? walkTarget : here + heading * reach;
    object.SetLocalPosition(here);
    return false;
}

void Walker::TurnAround(GameObject* figure) {
    if (!figure) return;
    float y = figure->localEulerAngles.y + 180.0f;
    if (y >= 360.0f) y -= 360.0f;
    figure->localEulerAngles.y = y;
}
