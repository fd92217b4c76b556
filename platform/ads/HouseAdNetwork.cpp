#include "platform/ads/HouseAdNetwork.h"

#include <memory>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdView.h"

namespace {
std::weak_ptr<bool> covering;   // the full-screen card that is up, if any

AdRequest& LastRequest() {
    static AdRequest request;
    return request;
}

// An action that waits on the main loop, looking once a frame, until its moment has come.
struct Delayed {
    double due = 0;
    std::function<void()> action;
    void operator()() {
        if (Time::time < due) {
            MainThread::Post(*this);
            return;
        }
        action();
    }
};

const std::string& UnitOf(AdFormat format, const AdSettings& settings) {
    switch (format) {
        case AdFormat::Banner: return settings.bannerUnitId;
        case AdFormat::Interstitial: return settings.interstitialUnitId;
        case AdFormat::Rewarded: return settings.rewardedUnitId;
        case AdFormat::RewardedInterstitial: return settings.rewardedInterstitialUnitId;
    }
    return settings.rewardedUnitId;
}

GameObject* CanvasObject() {
    Scene* scene = Scene::Current();
    return scene ? scene->Find("Canvas") : nullptr;
}

GameObject* RectObject(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                       Vec2 position, Vec2 size) {
    GameObject* object = parent->scene()->CreateObject(name, parent);
    object->hasRect = true;
    object->rect.anchorMin = anchorMin;
    object->rect.anchorMax = anchorMax;
    object->rect.pivot = pivot;
    object->rect.anchoredPosition = position;
    object->rect.sizeDelta = size;
    return object;
}

Label* AddLabel(GameObject* object, const std::string& text, float fontSize, Color color) {
    auto* label = object->AddComponent<Label>();
    label->fontSize = fontSize;
    label->color = color;
    label->wrap = true;
    label->SetText(text);
    return label;
}

Image* AddImage(GameObject* object, Color color, float cornerRadius) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

const Color ink{0.2f, 0.13f, 0.07f, 1};
const Color paper{1, 0.98f, 0.94f, 1};
}  // namespace

void HouseAdNetwork::Fill(AdFormat format, const std::string& unitId, const AdRequest& request,
                          std::function<void(std::optional<AdError>)> answer) {
    const AdSettings& settings = Ads::settings();
    std::optional<AdError> error;
    if (!Ads::IsInitialized())
        error = AdError{AdError::Code::NotInitialized, "The ad SDK is not initialised."};
    else if (unitId != UnitOf(format, settings))
        error = AdError{AdError::Code::UnknownUnit, "No ad unit \"" + unitId + "\"."};
    else if (settings.noFill)
        error = AdError{AdError::Code::NoFill, "No fill."};
    LastRequest() = request;
    // Answers always come later, never inside the load call, as from a real network.
    After(settings.loadDelay, [answer = std::move(answer), error] {
        if (answer) answer(error);
    });
}

HouseAdView* HouseAdNetwork::Present(AdFormat format, AdError& error) {
    if (Covering()) {
        error = {AdError::Code::AlreadyShowing, "Another ad is showing."};
        return nullptr;
    }
    GameObject* canvas = CanvasObject();
    if (!canvas) {
        error = {AdError::Code::NoCanvas, "Nothing to show the ad on."};
        return nullptr;
    }
    bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    // The backdrop takes every press, so the game under the card cannot be played.
    GameObject* root = RectObject("HouseAd", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    AddImage(root, {0, 0, 0, 0.72f}, 0);
    GameObject* card = RectObject("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {880, 720});
    AddImage(card, paper, 36)->raycastTarget = true;
    GameObject* title = RectObject("Title", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {760, 160});
    AddLabel(title, rewarded ? "Watch to earn your reward" : "Fresh from the kitchen", 56, ink)->bold = true;
    GameObject* countdown = RectObject("Countdown", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {400, 200});
    Label* seconds = AddLabel(countdown, "", 120, ink);
    GameObject* close = RectObject("Close", card, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {110, 110});
    AddImage(close, {0.85f, 0.8f, 0.74f, 1}, 55);
    auto* button = close->AddComponent<Button>();
    GameObject* cross = RectObject("Label", close, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    AddLabel(cross, "X", 56, ink);

    auto* view = root->AddComponent<HouseAdView>();
    view->countdown = seconds;
    view->closeButton = button;
    view->rewarded = rewarded;
    view->length = rewarded ? Ads::settings().videoLength : 0;
    if (rewarded) seconds->SetText(std::to_string(view->length));
    button->onClick += [view] { view->Close(); };
    covering = view->lifetime();
    return view;
}

HouseAdView* HouseAdNetwork::MakeBanner(AdSize size, AdPosition position, AdError& error) {
    GameObject* canvas = CanvasObject();
    if (!canvas) {
        error = {AdError::Code::NoCanvas, "Nothing to show the ad on."};
        return nullptr;
    }
    // The banner spans the canvas width at the size's aspect.
    float height = size.width > 0 ? Canvas::width * static_cast<float>(size.height) / static_cast<float>(size.width) : 0;
    float edge = position == AdPosition::Top ? 1.0f : 0.0f;
    GameObject* strip = RectObject("HouseBanner", canvas, {0, edge}, {1, edge}, {0.5f, edge}, {}, {0, height});
    AddImage(strip, {0.16f, 0.1f, 0.05f, 1}, 0);
    strip->AddComponent<Button>();
    GameObject* text = RectObject("Label", strip, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    AddLabel(text, "Chef Stack", 56, paper);
    auto* view = strip->AddComponent<HouseAdView>();
    strip->SetActive(false);
    return view;
}

bool HouseAdNetwork::Covering() { return HouseAdView::IsOpen(covering); }

void HouseAdNetwork::After(double seconds, std::function<void()> action) {
    MainThread::Post(Delayed{Time::time + seconds, std::move(action)});
}

const AdRequest& HouseAdNetwork::lastRequest() { return LastRequest(); }
