#pragma once
// A banner strip at the top or bottom of the screen. Unlike some SDKs the house banner
// stays hidden after loading until Show is called, so it never covers controls unasked.
// Make it with std::make_shared, like the full-screen ads.
#include <memory>
#include <optional>
#include <string>

#include "platform/Event.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"

class HouseAdView;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    const std::string& adUnitId() const { return unitId; }

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded; }
    bool IsLoading() const { return loading; }   // asked for, the network not yet answered
    bool IsShown() const;
    // How much of the canvas the strip takes while shown (canvas units); 0 otherwise.
    float Height() const;
    void Show();
    void Hide();
    // Removes the strip; the banner is spent.
    void Destroy();

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;                 // the player tapped the banner
    Event<> OnAdClosed;                  // and is back in the game (the feature it advertised open)
    Event<AdError> OnAdFailedToShow;

private:
    void Answered(std::optional<AdError> error);
    void Attach();
    void Tapped();
    bool HasStrip() const;

    std::string unitId;
    AdSize size;
    AdPosition position;
    bool loading = false;
    bool loaded = false;
    bool destroyed = false;
    HouseAdView* strip = nullptr;
    std::shared_ptr<const bool> stripOpen;   // the strip's own word: open, or closed or gone
};
