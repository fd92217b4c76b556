#pragma once
// What a rewarded ad says the player earned. The game decides the real reward itself.
#include <string>

struct Reward {
    std::string type = "reward";
    double amount = 1;
};
