/*
 * Drives an ad through Idle, Loading, Loaded and Showing and back to Idle, with Destroyed as the
 * final state. Each showing uses up the load, so LoadAd must succeed again before the next Show.
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/HouseAdView.h"

FullScreenAd::FullScreenAd(AdFormat adFormat, std::string adUnitId) : format(adFormat), unitId(std::move(adUnitId)) {}

void FullScreenAd::LoadAd(const AdRequest& request) {
    // Loading again from Loaded is allowed, but Show then fails until the new answer arrives.
    if (state == State::Loading || state == State::Showing || state == State::Destroyed) return;
    state = State::Loading;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    HouseAdNetwork::Fill(format, unitId, request, [weak](std::optional<AdError> error) {
        if (auto self = weak.lock()) self->Answered(error);
    });
}

void FullScreenAd::Answered(std::optional<AdError> error) {
    if (state != State::Loading) return;
    // Held for the handlers: one of them may drop the last other reference to this ad.
    auto self = shared_from_this();
    if (error) {
        state = State::Idle;
        OnAdFailedToLoad.Invoke(*error);
        return;
    }
    state = State::Loaded;
    OnAdLoaded.Invoke();
}

void FullScreenAd::Show() {
    // Locking yields an empty pointer, where shared_from_this would throw if no shared_ptr owned
    // the ad.
    auto self = weak_from_this().lock();
    if (state != State::Loaded) {
        OnAdFailedToShow.Invoke({AdError::Code::NotReady, "The ad is not ready."});
        return;
    }
    AdError error;
    HouseAdView* shown = HouseAdNetwork::Present(format, error);
    if (!shown) {
        // The state stays Loaded, so Show can be tried again without a new load.
        OnAdFailedToShow.Invoke(error);
        return;
    }
    state = State::Showing;
    view = shown;
    viewLifetime = shown->lifetime();
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    shown->onEarned = [weak] {
        if (auto ad = weak.lock()) ad->Earned();
    };
    shown->onClosed = [weak] {
        if (auto ad = weak.lock()) ad->Closed();
    };
    OnAdOpening.Invoke();
    // Begun last, so the callbacks are attached and OnAdOpening is raised before the view can earn
    // or close.
    shown->Begin();
}

void FullScreenAd::Closed() {
    if (state != State::Showing) return;
    auto self = shared_from_this();
    // Idle before the event, so an OnAdClosed handler can call LoadAd at once.
    state = State::Idle;
    view = nullptr;
    OnAdClosed.Invoke();
}

void FullScreenAd::Destroy() {
    State was = state;
    state = State::Destroyed;
    if (was != State::Showing || !HouseAdView::IsOpen(viewLifetime)) return;
    // Detached before closing, so destroying a showing ad raises no OnAdClosed.
    view->onEarned = nullptr;
    view->onClosed = nullptr;
    view->Close();
    view = nullptr;
}
