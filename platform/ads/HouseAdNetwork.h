#pragma once
// The one ad network behind the SDK classes: it serves the game's own house ads. Loads are
// answered on the main loop after the settings' delay (or fail: not initialised, unknown
// unit, no fill); full-screen ads are cards built over the top of the scene's Canvas.
#include <functional>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"

class GameObject;
class HouseAdView;

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };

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

    // Runs `action` on the main loop once `seconds` of game time have passed.
    static void After(double seconds, std::function<void()> action);
    // The last request the network answered (tests read its keywords).
    static const AdRequest& lastRequest();
};
