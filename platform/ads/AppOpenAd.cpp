/*
 * Fixes the format to AppOpen; FullScreenAd supplies the loading and showing.
 */
#include "platform/ads/AppOpenAd.h"

AppOpenAd::AppOpenAd(std::string adUnitId) : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId)) {}
