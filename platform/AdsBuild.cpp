// The advertising layer lives in platform/ads/. Until the build lists that folder itself,
// its sources are compiled into the platform library through this file; delete it once
// CMakeLists.txt globs platform/ads/*.cpp.
#include "platform/ads/Ads.cpp"
#include "platform/ads/BannerView.cpp"
#include "platform/ads/FullScreenAd.cpp"
#include "platform/ads/HouseAdNetwork.cpp"
#include "platform/ads/HouseAdView.cpp"
#include "platform/ads/InterstitialAd.cpp"
#include "platform/ads/RewardedAd.cpp"
#include "platform/ads/RewardedInterstitialAd.cpp"
