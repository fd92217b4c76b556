#pragma once
// What the full-screen ad kinds share: load once, show once, then load again. Make them
// with std::make_shared; answers and card events reach an ad only while it is alive.
//
//     auto ad = std::make_shared<RewardedAd>(unitId);
//     ad->OnAdLoaded += [] { ... };
//     ad->LoadAd(AdRequest().AddKeyword("cooking"));
//     if (ad->IsLoaded()) ad->Show();
#include <memory>
#include <optional>
#include <string>

#include "platform/Event.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/HouseAdNetwork.h"

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& adUnitId() const { return unitId; }

    // Asks the network for an ad; OnAdLoaded or OnAdFailedToLoad answers later.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state == State::Loaded; }
    // Covers the game with the ad. An ad shows once; load again for the next showing.
    void Show();
    // Takes a showing ad down without raising anything; the ad is spent.
    void Destroy();

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<AdError> OnAdFailedToShow;

protected:
    FullScreenAd(AdFormat format, std::string adUnitId);
    // The card's countdown ran out (rewarded kinds pay out here).
    virtual void Earned() {}

private:
    enum class State { Idle, Loading, Loaded, Showing, Destroyed };
    void Answered(std::optional<AdError> error);
    void Closed();

    AdFormat format;
    std::string unitId;
    State state = State::Idle;
    HouseAdView* view = nullptr;
    std::weak_ptr<bool> viewLifetime;
};
