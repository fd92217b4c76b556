// The house ads and the living scenery in the desktop window, drawn offscreen and saved as
// PNG files under /tmp for a person to look at: the banner in its own strip (plain and on a
// notched phone), the interstitial, and the diner a moment apart. Run it by hand:
//   chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='AdsScreens*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/ads/Ads.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"
#include "tests/GrowthGame.h"
#include "tests/ScreenshotWindow.h"

namespace {

class AdsScreens : public ScreenshotWindow {
protected:
    void Open(bool notch) {
        Clock::Set(GameFixture::StartMoment());   // the save below is made at the window's moment
        ads.loadDelay = 0.2;
        Ads::OverrideSettings(&ads);
        Configuration config = *TuningAsset::Load("config.json");
        store.SetString(config.general.dataName,
                        ProductionConfig::Save(config, "{\"dateTime\": \"\", \"kitchen\": " + GrowthGame::Floors(4, 3) + "}", 5000));
        OpenWindow("", notch);
        // The banner is up once it has loaded.
        for (int frame = 0; frame < 120 && !BannerUp(); ++frame) app->RunFrames(1);
        ASSERT_TRUE(BannerUp());
        app->RunFrames(30);
    }
    static bool BannerUp() {
        AdsControl* ads = AdsControl::Instance();
        return ads && ads->bannerView && ads->bannerView->IsShown();
    }
    void TearDown() override {
        ScreenshotWindow::TearDown();
        Ads::OverrideSettings(nullptr);
    }
    void Shot(const std::string& name) {
        app->RunFrames(1);
        std::string path = GameFixture::ShotPath("ads_" + name + ".png");
        ASSERT_TRUE(backend->CaptureScreenshot(path)) << path;
    }

    AdSettings ads;
};

}  // namespace

TEST_F(AdsScreens, DISABLED_BannerAndInterstitial) {
    Open(false);
    Shot("banner_540x960");
    app->RunSeconds(1.3);
    Shot("diner_later");
    AdsControl::Instance()->ShowInterstitialAd();
    Shot("interstitial");
    AdsControl::Instance()->HideBannerAd();
    app->RunFrames(2);
    app->scene()->Destroy(app->scene()->Find("Canvas/HouseAd"));
    Shot("banner_hidden");
}

TEST_F(AdsScreens, DISABLED_BannerOnANotchedPhone) {
    Open(true);
    Shot("banner_notch");
}
