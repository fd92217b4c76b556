#pragma once
// How the house ad network behaves, read from data/ads.json. Tests set their own through
// Ads::OverrideSettings to reach every path: slow loads, no fill, short videos.
#include <string>

struct AdSettings {
    std::string applicationId = "chefstack-house";
    std::string keyword = "cooking";                    // the targeting keyword of every request
    double loadDelay = 1.0;                             // game seconds from a load request to its answer
    bool noFill = false;                                // every load fails with "No fill."
    int videoLength = 15;                               // seconds a rewarded video must be watched
    std::string bannerUnitId = "house-banner";          // the ad units the network serves
    std::string interstitialUnitId = "house-interstitial";
    std::string rewardedUnitId = "house-rewarded";
    std::string rewardedInterstitialUnitId = "house-rewarded-interstitial";
    std::string appOpenUnitId = "house-app-open";
    // The question a rewarded video asks when the back key would end it early, and its answers.
    std::string giveUpQuestion = "Stop the video? The reward comes only at its end.";
    std::string keepWatching = "Keep watching";
    std::string giveUp = "Stop";

    template <class V> void Fields(V& v) {
        v("applicationId", applicationId);
        v("keyword", keyword);
        v("loadDelay", loadDelay);
        v("noFill", noFill);
        v("videoLength", videoLength);
        v("bannerUnitId", bannerUnitId);
        v("interstitialUnitId", interstitialUnitId);
        v("rewardedUnitId", rewardedUnitId);
        v("rewardedInterstitialUnitId", rewardedInterstitialUnitId);
        v("appOpenUnitId", appOpenUnitId);
        v("giveUpQuestion", giveUpQuestion);
        v("keepWatching", keepWatching);
        v("giveUp", giveUp);
    }
};
