#include "platform/ads/HouseAdView.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"

void HouseAdView::Begin() {
    if (rewarded) counting = StartCoroutine(Countdown());
}

Coroutine HouseAdView::Countdown() {
    for (int left = length; left > 0; --left) {
        if (countdown) countdown->SetText(std::to_string(left));
        co_await WaitForSeconds(1);
        // Held while the card asks whether to stop: no reward is earned behind the question.
        while (isAsking) co_await NextFrame{};
    }
    // Even a video of no length is on screen for a frame.
    if (length <= 0) co_await NextFrame{};
    if (countdown) countdown->SetText("0");
    if (onEarned) onEarned();
    Close();
}

void HouseAdView::Close() {
    if (isClosed) return;
    isClosed = true;
    *alive = false;
    StopCoroutine(counting);
    if (gameObject().scene()) gameObject().scene()->Destroy(&gameObject());
    // Taken out first: the handler may close or replace the ad that owns this view.
    auto closed = std::move(onClosed);
    onClosed = nullptr;
    onEarned = nullptr;
    if (closed) closed();
}

bool HouseAdView::OnBack() {
    // Once asked, the key answers the question itself (its "no": keep watching).
    if (!rewarded || !question || isClosed || isAsking) return false;
    isAsking = true;
    question->SetActive(true);
    return true;
}

void HouseAdView::KeepWatching() {
    isAsking = false;
    if (question) question->SetActive(false);
}

void HouseAdView::GiveUp() {
    isAsking = false;
    Close();
}

void HouseAdView::OpenFeature() {
    // Held here: closing the card lets go of everything it holds.
    auto open = openFeature;
    if (!banner) Close();
    if (open) open();
}
