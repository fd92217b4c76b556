/*
 * Ties the shared full-screen behaviour to the interstitial format, the one card that shows a
 * campaign.
 */
#include "platform/ads/InterstitialAd.h"

InterstitialAd::InterstitialAd(std::string adUnitId) : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId)) {}
