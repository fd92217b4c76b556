#include "Assets/Scripts/BannerSpace.h"

#include "Assets/Scripts/AdsControl.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"

void BannerSpace::Bind(FieldBinder& b) {
    b("content", content);
    b("reserve", reserve);
    b("placeholder", placeholder);
}

void BannerSpace::Start() {
    if (!content) return;
    basePosition = content->rect.anchoredPosition;
    baseSize = content->rect.sizeDelta;
    Give(BannerHeight());
    ShowPlaceholder();
}

void BannerSpace::Update() {
    float height = BannerHeight();
    if (height != given) Give(height);
    ShowPlaceholder();
}

void BannerSpace::ShowPlaceholder() {
    bool show = awaiting && given > 0;
    if (placeholder && placeholder->activeSelf() != show) placeholder->SetActive(show);
}

float BannerSpace::BannerHeight() {
    AdsControl* ads = AdsControl::Instance();
    if (!ads) return 0;
    BannerView* banner = ads->bannerView.get();
    // A loaded banner is put up by the scene's loaded listener at once; one that is neither
    // loaded nor loading has failed or was destroyed. Either way the wait is over.
    if (awaiting && banner && !banner->IsLoading()) awaiting = false;
    if (awaiting) return reserve;
    return banner ? banner->Height() : 0;
}

// Raises the bottom edge of the game's area by `height`, its top edge staying where it is.
void BannerSpace::Give(float height) {
    given = height;
    if (placeholder) placeholder->rect.sizeDelta.y = height;
    if (!content) return;
    content->rect.sizeDelta = {baseSize.x, baseSize.y - height};
    content->rect.anchoredPosition = {basePosition.x, basePosition.y + height * (1 - content->rect.pivot.y)};
}
