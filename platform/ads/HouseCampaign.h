#pragma once
// One of the game's own features that the house banner and interstitial advertise: its
// picture, its words, and what a tap on the ad opens. The game hands these to the network
// (HouseAdNetwork::SetCampaigns); the network shows them and calls `open`, nothing else.
#include <functional>
#include <string>

struct HouseCampaign {
    std::string title;                  // "Hire a manager"
    std::string text;                   // one line under the title
    std::string art;                    // sprite of the ad's picture
    std::string action = "Take a look"; // the interstitial's button
    std::function<void()> open;         // a tap on the ad: opens the feature (empty: nothing)
};
