/*
 * Plays the part of an ad network with the game's own campaigns: it answers load requests after a
 * delay and builds the cards and banner strips as scene objects. Fill decides the outcome at once
 * but delivers it through After, which keeps an action on the main loop's queue until game time
 * reaches its moment. Present and MakeBanner then build the object tree, wire its buttons to a
 * HouseAdView and return that view. The campaigns, their turn and the banner's parent are shared
 * by all ads, and a weak reference to the last card keeps a second one from opening over it.
 */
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
// Holds no ownership, so a card that goes away with its scene does not block the next one.
std::weak_ptr<bool> covering;   // the full-screen card that is up, if any

// What the game told the network about itself.
struct GameSettings {
    std::vector<HouseCampaign> campaigns;
    std::size_t next = 0;                         // the campaign the next ad shows
    std::function<GameObject*()> bannerParent;
};

GameSettings& Game() {
    static GameSettings settings;
    return settings;
}

// The campaigns in turn; nullptr when the game set none.
const HouseCampaign* NextCampaign() {
    GameSettings& game = Game();
    if (game.campaigns.empty()) return nullptr;
    // The pointer leads into the campaign list and is good only until the list is replaced;
    // callers use it within one call and do not keep it. With three campaigns the turns go 0, 1,
    // 2, 0, shared between interstitials and banners.
    const HouseCampaign* campaign = &game.campaigns[game.next % game.campaigns.size()];
    game.next = (game.next + 1) % game.campaigns.size();
    return campaign;
}

AdRequest& LastRequest() {
    static AdRequest request;
    return request;
}

// An action that waits on the main loop, looking once a frame, until its moment has come.
struct Delayed {
    // A moment in game time, which stands still in the background, so the wait stands still too.
    double due = 0;
    std::function<void()> action;
    void operator()() {
        if (Time::time < due) {
            // Posts a copy that carries the same due moment and action, so waiting again does not
            // push the moment back.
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
        case AdFormat::AppOpen: return settings.appOpenUnitId;
    }
    // Reached only by a value outside the enum; the switch covers each named format.
    return settings.rewardedUnitId;
}

// Looked up anew on each call, since the current scene and its canvas can change between two ads.
// Gives nullptr without a scene, and the callers turn that into NoCanvas.
GameObject* CanvasObject() {
    Scene* scene = Scene::Current();
    return scene ? scene->Find("Canvas") : nullptr;
}

// Makes a child with a rectangle in the parent's own scene; the parent must not be null. Where
// both anchors are the same point the size is the object's own, and where they span the parent it
// is added to the parent's, so {0, 0} fills it and a negative width leaves a margin.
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
    // Wrapping is the starting point here; callers whose text must stay on one line switch it off
    // afterwards.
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

// A picture that only shows: presses go to the ad under it.
Image* AddPicture(GameObject* object, const std::string& sprite) {
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    image->SetRaycastTarget(false);
    return image;
}

const Color ink{0.2f, 0.13f, 0.07f, 1};
const Color paper{1, 0.98f, 0.94f, 1};
const Color bark{0.36f, 0.2f, 0.09f, 1};
const Color cream{1, 0.94f, 0.8f, 1};
const Color outline{0.3f, 0.14f, 0.05f, 1};

// The small honest corner mark of every house ad.
void AddTag(GameObject* parent, Vec2 anchor, Vec2 position) {
    // One point serves as both anchors and the pivot, which pins the tag's own corner to the same
    // corner of the parent. For {0, 1}, the top left, an offset of {28, -28} moves it inwards.
    GameObject* tag = RectObject("Tag", parent, anchor, anchor, anchor, position, {64, 40});
    AddImage(tag, {0.96f, 0.6f, 0.23f, 1}, 12)->SetRaycastTarget(false);
    GameObject* text = RectObject("Label", tag, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    AddLabel(text, "Ad", 33, paper)->bold = true;
}

// The campaign's part of an interstitial card: picture, headline, line and the button
// that opens the feature.
void AddCampaign(GameObject* card, const HouseCampaign& campaign, HouseAdView* view) {
    GameObject* art = RectObject("Art", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {380, 380});
    AddPicture(art, campaign.art);
    GameObject* headline = RectObject("Headline", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {780, 90});
    AddLabel(headline, campaign.title, 60, ink)->bold = true;
    GameObject* text = RectObject("Text", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -215}, {760, 120});
    AddLabel(text, campaign.text, 38, {0.45f, 0.3f, 0.18f, 1});
    GameObject* action = RectObject("Action", card, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {480, 130});
    action->AddComponent<Image>()->sprite = "button_green";
    auto* button = action->AddComponent<Button>();
    GameObject* label = RectObject("Label", action, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    Label* words = AddLabel(label, campaign.action, 48, {1, 1, 1, 1});
    words->bold = true;
    words->outlineColor = {0.1f, 0.35f, 0.1f, 1};
    words->outlineWidth = 3;
    view->openFeature = campaign.open;
    // The press goes through the view instead of calling the campaign's function directly, so the
    // view decides what else opening involves.
    button->onClick += [view] { view->OpenFeature(); };
}
// A rewarded card's question, over the whole card (its close control included) and hidden
// until the back key asks it. Its answers are named as a confirmation's are, so the back
// key on the question answers it "no": the video goes on.
void AddQuestion(GameObject* card, HouseAdView* view) {
    const AdSettings& settings = Ads::settings();
    GameObject* cover = RectObject("Question", card, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    AddImage(cover, paper, 36)->SetRaycastTarget(true);
    GameObject* text = RectObject("Text", cover, {0, 1}, {1, 1}, {0.5f, 1}, {0, -90}, {-120, 300});
    AddLabel(text, settings.giveUpQuestion, 50, ink)->bold = true;
    auto answer = [&](const std::string& name, const std::string& words, const char* sprite, float x) {
        // AddPicture makes a picture that ignores presses and keeps its proportions. Both are
        // undone here, because this one is a button stretched to 380 by 130.
        GameObject* control = RectObject(name, cover, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 70}, {380, 130});
        AddPicture(control, sprite)->preserveAspect = false;
        control->GetComponent<Image>()->SetRaycastTarget(true);
        Button* button = control->AddComponent<Button>();
        // Fills the button less 50 units of width, so the words have 330 of its 380 units on their
        // single line.
        GameObject* label = RectObject("Label", control, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-50, 0});
        Label* shown = AddLabel(label, words, 38, {1, 1, 1, 1});
        shown->bold = true;
        shown->wrap = false;
        return button;
    };
    answer("Cancel", settings.keepWatching, "button_green", 200)->onClick += [view] { view->KeepWatching(); };
    answer("Accept", settings.giveUp, "button_red", -200)->onClick += [view] { view->GiveUp(); };
    cover->SetActive(false);
    // The view gets the hidden cover so that it can bring the question up later.
    view->question = cover;
}
}  // namespace

void HouseAdNetwork::Fill(AdFormat format, const std::string& unitId, const AdRequest& request,
                          std::function<void(std::optional<AdError>)> answer) {
    // The checks run in order and the first that fails gives the error: a wrong unit on an SDK
    // that is not ready reports NotInitialized.
    const AdSettings& settings = Ads::settings();
    std::optional<AdError> error;
    if (!Ads::IsInitialized())
        error = AdError{AdError::Code::NotInitialized, "The ad SDK is not initialised."};
    else if (unitId != UnitOf(format, settings))
        error = AdError{AdError::Code::UnknownUnit, "No ad unit \"" + unitId + "\"."};
    else if (settings.noFill)
        error = AdError{AdError::Code::NoFill, "No fill."};
    // Recorded even when the request is going to be refused, so lastRequest tells what was asked
    // and not what was filled.
    LastRequest() = request;
    // Answers always come later, never inside the load call, as from a real network.
    After(settings.loadDelay, [answer = std::move(answer), error] {
        if (answer) answer(error);
    });
}

// Returns nullptr and fills in the error when the card cannot be shown; on success the error is
// left untouched. Both refusals come before NextCampaign, so a refused interstitial does not use
// up a campaign's turn.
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
    // Only the interstitial advertises a feature: a rewarded card is about its reward.
    const HouseCampaign* campaign = format == AdFormat::Interstitial ? NextCampaign() : nullptr;
    // The backdrop takes every press, so the game under the card cannot be played.
    GameObject* root = RectObject("HouseAd", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    AddImage(root, {0, 0, 0, 0.72f}, 0);
    // The taller card makes room for the campaign's picture, texts and button; without a campaign
    // 720 is enough.
    GameObject* card = RectObject("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {880, campaign ? 1100.0f : 720.0f});
    AddImage(card, paper, 36)->SetRaycastTarget(true);
    AddTag(card, {0, 1}, {28, -28});
    GameObject* title = RectObject("Title", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {620, 160});
    AddLabel(title, rewarded ? "Watch to earn your reward" : "Fresh from the kitchen", campaign ? 46.0f : 56.0f, ink)->bold = true;
    GameObject* countdown = RectObject("Countdown", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {400, 200});
    // The label is made for every format so that the view has one to point to; for an interstitial
    // it stays empty.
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
    // A length of 0 means nothing to sit through; a rewarded card takes the configured seconds, 15
    // by default, and shows that number straight away.
    view->length = rewarded ? Ads::settings().videoLength : 0;
    if (rewarded) seconds->SetText(std::to_string(view->length));
    if (campaign) AddCampaign(card, *campaign, view);
    // Added after the close button, so that the question lies over it when it is shown.
    if (rewarded) AddQuestion(card, view);
    button->onClick += [view] { view->Close(); };
    // From here on Covering reports this card, and Present refuses another until it is no longer
    // open.
    covering = view->lifetime();
    return view;
}

// Builds a strip without looking at Covering, so a banner can be made while a card is up. The
// parent function is asked each time; if it is unset or gives nullptr, the canvas takes its place.
HouseAdView* HouseAdNetwork::MakeBanner(AdSize size, AdPosition position, AdError& error) {
    GameObject* parent = Game().bannerParent ? Game().bannerParent() : nullptr;
    if (!parent) parent = CanvasObject();
    if (!parent) {
        error = {AdError::Code::NoCanvas, "Nothing to show the ad on."};
        return nullptr;
    }
    // A strip across the parent, as tall as the size says; the ad itself is as wide.
    float height = static_cast<float>(size.height) * PointScale();
    // The same number is anchor and pivot, so a top strip hangs down from the upper edge and a
    // bottom strip stands on the lower one. On a canvas 1080 units wide the default 320 by 50
    // points make an ad of 960 by 150 units.
    float edge = position == AdPosition::Top ? 1.0f : 0.0f;
    GameObject* strip = RectObject("HouseBanner", parent, {0, edge}, {1, edge}, {0.5f, edge}, {}, {0, height});
    AddImage(strip, bark, 0);
    // No handler is added here: BannerView puts its own on this button when it attaches, so that a
    // tap raises the banner's events.
    strip->AddComponent<Button>();
    auto* view = strip->AddComponent<HouseAdView>();
    view->banner = true;
    GameObject* ad = RectObject("Ad", strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                {static_cast<float>(size.width) * PointScale(), height});
    AddTag(ad, {0, 1}, {4, -6});
    const HouseCampaign* campaign = NextCampaign();
    // With no campaigns the strip still shows a plain name, and the view gets no feature to open.
    if (!campaign) {
        GameObject* text = RectObject("Label", ad, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
        AddLabel(text, "Chef Stack", 56, paper);
    } else {
        // The picture spans 76 to 172 units from the left, which leaves a gap of 12 before the
        // title and the line at 184.
        GameObject* art = RectObject("Art", ad, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {76, 0}, {96, 96});
        AddPicture(art, campaign->art);
        GameObject* title = RectObject("Title", ad, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {184, 28}, {480, 60});
        Label* heading = AddLabel(title, campaign->title, 44, cream);
        heading->bold = true;
        heading->alignment = TextAlignment::Left;
        heading->wrap = false;
        heading->outlineColor = outline;
        heading->outlineWidth = 2;
        // Up to the "Open" button (which starts at 788); the longest campaign line fits at
        // every window size, whole pixels of font size included.
        GameObject* line = RectObject("Text", ad, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {184, -30}, {600, 50});
        Label* words = AddLabel(line, campaign->text, 33, {1, 0.85f, 0.55f, 1});
        words->alignment = TextAlignment::Left;
        words->wrap = false;
        // On an ad 960 units wide the button's left edge is 960 - 12 - 160 = 788, while the line
        // of text ends at 184 + 600 = 784.
        GameObject* action = RectObject("Action", ad, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {160, 96});
        AddPicture(action, "button_orange")->preserveAspect = false;
        GameObject* label = RectObject("Label", action, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
        Label* open = AddLabel(label, "Open", 40, {1, 1, 1, 1});
        open->bold = true;
        open->outlineColor = {0.45f, 0.2f, 0.02f, 1};
        open->outlineWidth = 3;
        view->openFeature = campaign->open;
    }
    // Hidden only after everything is built; BannerView::Show turns it on.
    strip->SetActive(false);
    return view;
}

bool HouseAdNetwork::Covering() { return HouseAdView::IsOpen(covering); }

void HouseAdNetwork::After(double seconds, std::function<void()> action) {
    // The due moment is fixed now as an absolute game time. Even a delay of 0 goes through the
    // queue, so the action does not run inside this call.
    MainThread::Post(Delayed{Time::time + seconds, std::move(action)});
}

const AdRequest& HouseAdNetwork::lastRequest() { return LastRequest(); }

void HouseAdNetwork::SetCampaigns(std::vector<HouseCampaign> campaigns) {
    // Replaces the whole list and starts again at its first campaign, because a position in the
    // old list means nothing in the new one.
    Game().campaigns = std::move(campaigns);
    Game().next = 0;
}

void HouseAdNetwork::SetBannerParent(std::function<GameObject*()> parent) { Game().bannerParent = std::move(parent); }

// Puts back an empty list, the first turn and no parent function, which also lets go of whatever
// the game's functions had captured.
void HouseAdNetwork::ClearGameSettings() { Game() = GameSettings{}; }

// Canvas units to one point, taking the canvas as 360 points wide: 1080 units give 3. It is worked
// out on each call, so a strip already made keeps the size it was built with.
float HouseAdNetwork::PointScale() { return Canvas::width / 360.0f; }
