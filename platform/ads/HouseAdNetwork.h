#pragma once
// The one ad network behind the SDK classes: it serves the game's own house ads. Loads are
// answered on the main loop after the settings' delay (or fail: not initialised, unknown
// unit, no fill); full-screen ads are cards built over the top of the scene's Canvas.
//
// What the house banner and interstitial advertise comes from the game, never from the
// network's own knowledge of it: the game sets its campaigns (with what a tap opens) and
// where the banner strip goes. Rewarded kinds show no campaign and open nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/HouseCampaign.h"

class GameObject;
class HouseAdView;

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

class HouseAdNetwork {
public:
    HouseAdNetwork() = delete;

    // Answers a load request on the main loop after the load delay; no error means filled.
    static void Fill(AdFormat format, const std::string& unitId, const AdRequest& request,
                     std::function<void(std::optional<AdError>)> answer);
    // The full-screen card of `format`, shown over everything. Null, with `error` set, when
    // another card is up or there is no canvas to show it on.
    static HouseAdView* Present(AdFormat format, AdError& error);
    // The banner strip, hidden until shown. Null, with `error` set, without a canvas.
    static HouseAdView* MakeBanner(AdSize size, AdPosition position, AdError& error);
    // A full-screen card covers the game.
    static bool Covering();

    // ---- what the game tells the network ----
    // The features the banner and the interstitial advertise, taken in turn, one per strip
    // or card. None: the ads show the game's name and a tap opens nothing.
    static void SetCampaigns(std::vector<HouseCampaign> campaigns);
    // The object the banner strip is placed in, at its bottom (or top) edge, across its
    // width. Unset, or answering nullptr: the scene's Canvas.
    static void SetBannerParent(std::function<GameObject*()> parent);
    // Forgets both (the game that set them is going away).
    static void ClearGameSettings();
    // Canvas units per density-independent point of an ad size: the canvas is a phone
    // 360 points wide.
    static float PointScale();

    // Runs `action` on the main loop once `seconds` of game time have passed.
    static void After(double seconds, std::function<void()> action);
    // The last request the network answered (tests read its keywords).
    static const AdRequest& lastRequest();
};
