#pragma once
// The small enumerations shared by the saved game, the tuning and the stations. They are
// saved as their integer values, so the numbers below never change.

// The station kind a manager serves or a formula concerns.
enum class Location : int {
    Kitchen = 0,
    Elevator = 1,
    Restaurant = 2,
};

// A manager's skill.
enum class ManagerSkill : int {
    UpgradeCost = 0,
    WalkingSpeed = 1,
    CookingSpeed = 2,
    LoadingSpeed = 3,
    MovementSpeed = 4,
    LoadExpansion = 5,
};

// Where a manager's skill stands: can be activated, running, or cooling down.
enum class ManagerState : int {
    Ready = 0,
    Boosting = 1,
    Cooldown = 2,
};

// A manager's grade.
enum class Experience : int {
    Junior = 0,
    Senior = 1,
    Expert = 2,
    Master = 3,
};

// The next barrier below the kitchen floors.
enum class BarrierState : int {
    Locked = 0,
    Process = 1,
    Unlocked = 2,
};
