/*
 * Takes a banner from its load request to a strip in the scene that can be shown, hidden and
 * tapped. The network and the strip's button hold only weak references, so a late answer or tap
 * finds nothing once the banner is gone. The strip is a plain pointer to something the scene owns,
 * and a shared flag tells whether it may still be used.
 */
#include "platform/ads/BannerView.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseAdView.h"

BannerView::BannerView(std::string adUnitId, AdSize adSize, AdPosition adPosition)
    : unitId(std::move(adUnitId)), size(adSize), position(adPosition) {}

// The strip belongs to the scene; a banner that outlives it must not reach for it.
BannerView::~BannerView() = default;

// The flag is empty until Attach has run; check here before following the strip pointer, which may
// be stale.
bool BannerView::HasStrip() const { return stripOpen && *stripOpen; }

void BannerView::LoadAd(const AdRequest& request) {
    if (loading || destroyed) return;
    loading = true;
    std::weak_ptr<BannerView> weak = weak_from_this();
    HouseAdNetwork::Fill(AdFormat::Banner, unitId, request, [weak](std::optional<AdError> error) {
        if (auto self = weak.lock()) self->Answered(error);
    });
}

void BannerView::Answered(std::optional<AdError> error) {
    if (!loading || destroyed) return;
    loading = false;
    // Keeps the banner alive to the end of the call, even if an event handler drops the last other
    // reference.
    auto self = shared_from_this();
    // A repeated load keeps a strip that is still open instead of making a second one.
    if (!error && !HasStrip()) {
        AdError made;
        strip = HouseAdNetwork::MakeBanner(size, position, made);
        if (strip) Attach();
        else error = made;
    }
    if (error) {
        OnAdFailedToLoad.Invoke(*error);
        return;
    }
    loaded = true;
    OnAdLoaded.Invoke();
}

void BannerView::Attach() {
    stripOpen = strip->openFlag();
    std::weak_ptr<BannerView> weak = weak_from_this();
    if (auto* button = strip->gameObject().GetComponent<Button>())
        button->onClick += [weak] {
            if (auto banner = weak.lock()) banner->Tapped();
        };
}

bool BannerView::IsShown() const { return HasStrip() && strip->gameObject().activeSelf(); }

float BannerView::Height() const { return IsShown() ? strip->gameObject().RectSize().y : 0; }

void BannerView::Show() {
    // A strip can close while loaded stays true, so both are checked.
    if (!loaded || !HasStrip()) {
        OnAdFailedToShow.Invoke({AdError::Code::NotReady, "The banner is not loaded."});
        return;
    }
    strip->gameObject().SetActive(true);
}

void BannerView::Hide() {
    if (HasStrip()) strip->gameObject().SetActive(false);
}

void BannerView::Destroy() {
    destroyed = true;
    loaded = false;
    if (HasStrip()) strip->Close();
    strip = nullptr;
}

// The house banner leads nowhere outside the game: it opens the feature it advertises, so
// opening and closing come together around it.
void BannerView::Tapped() {
    auto self = shared_from_this();
    OnAdOpening.Invoke();
    if (HasStrip()) strip->OpenFeature();
    OnAdClosed.Invoke();
}
