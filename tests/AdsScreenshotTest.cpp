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

namespace {

class AdsScreens : public ::testing::Test {
protected:
    void Open(bool notch) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        GameRegistry::RegisterAll();
        Clock::Set(GameFixture::StartMoment());
        ads.loadDelay = 0.2;
        Ads::OverrideSettings(&ads);
        Configuration config = *TuningAsset::Load("config.json");
        store.SetString(config.general.dataName,
                        ProductionConfig::Save(config, "{\"dateTime\": \"\", \"kitchen\": " + GrowthGame::Floors(4, 3) + "}", 5000));
        SdlBackend::Options options;
        options.width = 540;
        options.height = 960;
        options.simulateNotch = notch;
        options.dataFolder = CHEF_DATA_DIR;
        backend = std::make_unique<SdlBackend>(options);
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = "/tmp";
        app = std::make_unique<Application>(*backend, store, settings);
        app->LoadScene("Game");
        // The SDK's start-up answers on its own thread; its work then runs on the first
        // frame, and the banner is up once it has loaded.
        Ads::WaitForInitialization();
        for (int frame = 0; frame < 120 && !BannerUp(); ++frame) app->RunFrames(1);
        ASSERT_TRUE(BannerUp());
        app->RunFrames(30);
    }
    static bool BannerUp() {
        AdsControl* ads = AdsControl::Instance();
        return ads && ads->bannerView && ads->bannerView->IsShown();
    }
    void TearDown() override {
        app.reset();
        backend.reset();
        Ads::OverrideSettings(nullptr);
        Clock::UseSystemClock();
    }
    void Shot(const std::string& name) {
        app->RunFrames(1);
        ASSERT_TRUE(backend->CaptureScreenshot("/tmp/ads_" + name + ".png"));
    }

    AdSettings ads;
    MemoryPreferenceStore store;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Application> app;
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
