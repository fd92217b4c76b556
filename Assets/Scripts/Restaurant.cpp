/*
 * Gives a fresh restaurant its starting levels, its first barrier floor and the current time as
 * its stamp.
 */
#include "Assets/Scripts/Restaurant.h"

#include "Assets/Scripts/Configuration.h"
#include "platform/Clock.h"

Restaurant::Restaurant(const Configuration& config) : dateTime(Clock::NowText()) {
    barrier.state = BarrierState::Locked;
    barrier.nextBarrierFloor = config.kitchen.barrierStep;
    elevator.level = 1;
    restaurant.level = 1;
}
