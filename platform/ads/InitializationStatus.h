#pragma once
// The answer of Ads::Initialize: which ad networks are ready.
#include <string>
#include <vector>

struct InitializationStatus {
    std::vector<std::string> readyNetworks;
};
