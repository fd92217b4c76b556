// Banners and interstitials as the player meets them: the banner in its own strip, the
// interstitial every second time the player starts a barrier's wait, house ads that open
// the feature they advertise, and the controller's safety when ads outlive it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/DataManager.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "tests/EconomyGame.h"
#include "tests/GrowthGame.h"
#include "tests/LogCapture.h"
#include "tests/RewardsGame.h"
#include "tests/ScenePaths.h"

namespace {

using namespace ScenePaths;

const std::string adsPath = economy + "/AdsControl";
const std::string strip = "Canvas/BannerSlot/HouseBanner";
const std::string placeholder = "Canvas/BannerSlot/Placeholder";   // in the strip until the banner is up

// The SDK's start-up answered when the scene started; its work, which makes the ads, runs
// on the first frame.
void WaitForSdk(EconomyGame& g) {
    if (!g.ads().rewardedAd) g.game->RunFrames(1);
    ASSERT_NE(g.ads().rewardedAd, nullptr) << "the ad SDK never finished starting";
}

void WaitForInterstitial(EconomyGame& g) {
    WaitForSdk(g);
    g.game->RunUntil([&] { return g.ads().interstitialAd && g.ads().interstitialAd->IsLoaded(); }, 10);
}

void WaitForBanner(EconomyGame& g) {
    WaitForSdk(g);
    g.game->RunUntil([&] { return g.ads().bannerView && g.ads().bannerView->IsShown(); }, 10);
}

// What the scene's controls call.
void Call(EconomyGame& g, const std::string& operation) {
    ASSERT_TRUE(ComponentRegistry::Invoke(*g.game->Find(adsPath), "AdsControl." + operation, {}));
}

int ShowAds(const EconomyGame& g) { return g.game->store.GetInt(AdsControl::showAdsKey, -99); }

// Five floors, the first barrier locked before floor 6, and cash to start it.
std::string AtTheFirstBarrier() {
    return ProductionConfig::Save(EconomyGame::Tuning(),
                                  R"({"dateTime": "", "kitchen": )" + GrowthGame::Floors(5) + R"(, "barrier": )" +
                                      GrowthGame::Barrier(0, 0, 5) + "}",
                                  1e6);
}

}  // namespace

TEST(HouseAds, BannerAndInterstitialAreRequestedOnceWhenTheSdkHasStarted) {
    EconomyGame g;
    int loaded = 0, failed = 0;
    g.ads().OnAdLoadedEvent += [&] { ++loaded; };
    g.ads().OnAdFailedToLoadEvent += [&] { ++failed; };
    EXPECT_EQ(g.ads().bannerView, nullptr);
    EXPECT_EQ(g.ads().interstitialAd, nullptr);
    WaitForSdk(g);
    BannerView* banner = g.ads().bannerView.get();
    InterstitialAd* interstitial = g.ads().interstitialAd.get();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(banner->adUnitId(), "house-banner");
    EXPECT_EQ(interstitial->adUnitId(), "house-interstitial");

    // Two minutes of play: the same two ads, each loaded once (the third load is the video),
    // and the scene's listener has put the banner up.
    g.game->RunSeconds(120);
    EXPECT_EQ(g.ads().bannerView.get(), banner);
    EXPECT_EQ(g.ads().interstitialAd.get(), interstitial);
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(banner->IsShown());
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_EQ(g.ads().rewardedInterstitialAd, nullptr);
    EXPECT_EQ(g.ads().appOpenAd, nullptr);
}

// On a full screen and on a phone with a notch and a home bar: the banner sits at the bottom
// of the safe area, the game ends above it from the first frame (the bottom bar does not move
// when the banner arrives), and the strip comes back when it goes.
TEST(HouseAds, TheBannerTakesItsOwnStripAndGivesItBack) {
    for (CanvasRect safe : {CanvasRect{0, 0, 1080, 1920}, CanvasRect{0, 60, 1080, 1770}}) {
        SCOPED_TRACE("safe area from y " + std::to_string(safe.y));
        EconomyGame g;
        g.game->backend.safeArea = safe;
        g.game->RunFrames(1);
        float before = g.game->Find(bottomBar)->WorldRect().y;
        EXPECT_NEAR(before, safe.y + 150, 0.01) << "the strip is kept free while the banner loads";
        EXPECT_TRUE(g.game->Find(placeholder)->activeInHierarchy());
        WaitForBanner(g);
        g.game->RunFrames(1);
        EXPECT_FALSE(g.game->Find(placeholder)->activeInHierarchy());

        CanvasRect banner = g.game->Find(strip)->WorldRect();
        EXPECT_NEAR(banner.y, safe.y, 0.01);
        EXPECT_FLOAT_EQ(banner.height, 150);
        EXPECT_FLOAT_EQ(banner.width, 1080);
        float top = banner.y + banner.height;
        EXPECT_NEAR(g.game->Find(bottomBar)->WorldRect().y, top, 0.01);
        EXPECT_NEAR(before, top, 0.01);
        EXPECT_GE(g.game->Find(column)->WorldRect().y, top);
        // Every control of the bottom bar still takes its own presses.
        for (const char* control : {"/Managers", "/Boost", "/Shop"}) {
            CanvasRect r = g.game->Find(bottomBar + control)->WorldRect();
            for (float y : {r.y + 1, r.y + r.height / 2}) {
                GameObject* hit = g.game->app->HitTest({r.x + r.width / 2, y});
                EXPECT_EQ(hit ? hit->Path() : "nothing", bottomBar + control);
            }
        }

        Call(g, "HideBannerAd");
        g.game->RunFrames(1);
        EXPECT_NEAR(g.game->Find(bottomBar)->WorldRect().y, safe.y, 0.01);
        Call(g, "ShowBannerAd");
        g.game->RunFrames(1);
        EXPECT_NEAR(g.game->Find(bottomBar)->WorldRect().y, top, 0.01);
        Call(g, "DestroyBannerAd");
        g.game->RunFrames(2);
        EXPECT_EQ(g.game->Find(strip), nullptr);
        EXPECT_NEAR(g.game->Find(bottomBar)->WorldRect().y, safe.y, 0.01);
        // Destroyed, nothing shows it again until a new one is requested.
        Call(g, "ShowBannerAd");
        g.game->RunFrames(1);
        EXPECT_NEAR(g.game->Find(bottomBar)->WorldRect().y, safe.y, 0.01);
    }
}

TEST(HouseAds, TheInterstitialShowsEverySecondAskAndTheCountGoesOnAcrossARestart) {
    EconomyGame g(AtTheFirstBarrier());
    WaitForInterstitial(g);
    EXPECT_FALSE(g.game->store.HasKey(AdsControl::showAdsKey));

    // Starting the first barrier's wait asks for the first time: counted, nothing shown.
    GrowthGame::Tap(*g.game, startButton);
    EXPECT_EQ(g.game->database().current().barrier.state, BarrierState::Process);
    EXPECT_EQ(g.game->Find(houseAd), nullptr);
    EXPECT_EQ(ShowAds(g), 1);

    // The count lives beside the saved game, not in it, and survives the restart.
    g.game->Restart();
    EXPECT_EQ(g.game->SavedText().find("ShowAds"), std::string::npos);
    WaitForInterstitial(g);
    InterstitialAd* first = g.ads().interstitialAd.get();
    Call(g, "ShowInterstitalMediation");
    ASSERT_NE(g.game->Find(houseAd), nullptr);
    EXPECT_EQ(g.game->Text(houseAd + "/Card/Title"), "Fresh from the kitchen");
    EXPECT_EQ(ShowAds(g), 0);

    // Closing it loads the next one at once.
    g.game->Press(houseAd + "/Card/Close");
    EXPECT_NE(g.ads().interstitialAd.get(), first);
    WaitForInterstitial(g);

    struct Ask {
        bool reloadFirst;    // a new interstitial is asked for, not loaded yet
        bool shows;
        int count;
    };
    // Counting, showing; then a showing turn with nothing loaded still resets the count,
    // so the next ask, with an ad loaded again, only counts.
    const std::vector<Ask> asks = {{false, false, 1}, {false, true, 0}, {false, false, 1}, {true, false, 0}, {false, false, 1}};
    for (std::size_t i = 0; i < asks.size(); ++i) {
        SCOPED_TRACE("ask " + std::to_string(i));
        if (asks[i].reloadFirst) Call(g, "RequestAndLoadInterstitialAd");
        else WaitForInterstitial(g);
        Call(g, "ShowInterstitalMediation");
        EXPECT_EQ(g.game->Find(houseAd) != nullptr, asks[i].shows);
        EXPECT_EQ(ShowAds(g), asks[i].count);
        if (g.game->Find(houseAd)) g.game->Press(houseAd + "/Card/Close");
    }
}

// The only control that asks for an interstitial is the barrier's start, which the player
// cannot reach while the welcome-back panel with the offline earnings is up.
TEST(HouseAds, NoInterstitialOverTheOfflineEarnings) {
    Configuration tuning = RewardsGame::Tuning();
    EconomyGame g(ProductionConfig::Save(tuning,
                                         R"({"dateTime": "", "idleCash": 10, "kitchen": )" + GrowthGame::Floors(5) +
                                             R"(, "barrier": )" + GrowthGame::Barrier(0, 0, 5) + "}",
                                         1e6),
                  EconomyGame::QuickAds(), tuning);
    g.game->Restart(600);
    ASSERT_TRUE(RewardsGame::Shown(*g.game, RewardsGame::offline));
    WaitForInterstitial(g);
    g.game->store.SetInt(AdsControl::showAdsKey, 1);   // the next ask shows
    // In view, under the panel.
    auto* scroll = g.game->Get<ScrollView>(column);
    scroll->ScrollTo(scroll->maxOffset());
    g.game->RunFrames(1);
    CanvasRect r = g.game->Find(startButton)->WorldRect();
    ASSERT_TRUE(g.game->Find(column)->WorldRect().Contains({r.x + r.width / 2, r.y + r.height / 2}));
    GameObject* hit = g.game->app->HitTest({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_NE(hit ? hit->Path() : "nothing", startButton);

    g.game->Press(std::string(RewardsGame::offlineWindow) + "/Collect");
    g.game->RunSeconds(3);
    ASSERT_FALSE(RewardsGame::Shown(*g.game, RewardsGame::offline));
    GrowthGame::Tap(*g.game, startButton);
    EXPECT_NE(g.game->Find(houseAd), nullptr);
    EXPECT_EQ(ShowAds(g), 0);
}

TEST(HouseAds, ATapOnAHouseAdOpensItsFeatureAndAVideoOpensNothing) {
    EconomyGame g;
    int opening = 0, closed = 0, managers = 0, shop = 0;
    g.ads().OnAdOpeningEvent += [&] { ++opening; };
    g.ads().OnAdClosedEvent += [&] { ++closed; };
    // The managers' and the shop's house ads open what the bottom bar's controls open: the
    // test counts the presses and leaves what those panels do to their own tests.
    for (auto [control, counter] : {std::pair{"/Managers", &managers}, std::pair{"/Shop", &shop}}) {
        auto* button = g.game->Get<Button>(bottomBar + control);
        button->call.clear();
        button->onClick += [count = counter] { ++*count; };
    }
    WaitForBanner(g);
    WaitForInterstitial(g);

    EXPECT_EQ(g.game->Text(strip + "/Ad/Title"), "Hire a manager");
    g.game->Press(strip);
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(g.ads().bannerView->IsShown());
    g.game->RunSeconds(4);

    // The interstitials take the other features in turn: the shop, closed with its cross
    // (nothing opens), then the boosts, whose button takes the card down and opens the panel.
    g.ads().ShowInterstitialAd();
    EXPECT_EQ(g.game->Text(houseAd + "/Card/Headline"), "Diamond shop");
    g.game->Press(houseAd + "/Card/Close");
    EXPECT_EQ(shop, 0);
    WaitForInterstitial(g);
    g.ads().ShowInterstitialAd();
    EXPECT_EQ(g.game->Text(houseAd + "/Card/Headline"), "Double your income");
    EXPECT_FALSE(g.game->Find(boostPanel)->activeSelf());
    g.game->Press(houseAd + "/Card/Action");
    g.game->RunFrames(1);
    EXPECT_EQ(g.game->Find(houseAd), nullptr);
    EXPECT_TRUE(g.game->Find(boostPanel)->activeSelf());
    g.game->Press(boostWindow + "/Close");

    // A rewarded video raises the same hooks but advertises nothing and opens nothing.
    g.WaitForVideo();
    int before = opening;
    g.ads().ShowRewardedAd(AdsControl::REWARD_TYPE::HIRE_MANAGER);
    EXPECT_EQ(g.game->Find(houseAd + "/Card/Action"), nullptr);
    g.game->RunUntil([&] { return g.game->Find(houseAd) == nullptr; }, 10);
    EXPECT_EQ(opening, before + 1);
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(shop, 0);
    EXPECT_FALSE(g.game->Find(boostPanel)->activeSelf());
}

// The ads keep themselves alive; once the controller or its scene is gone, what they still
// raise reaches nobody (under the sanitizers a handler that kept the controller would be
// a use after free).
TEST(HouseAds, AdEventsAfterTheControllerIsGoneAreIgnored) {
    EconomyGame g;
    int managers = 0;
    g.game->Get<Button>(bottomBar + "/Managers")->onClick += [&] { ++managers; };
    WaitForBanner(g);
    WaitForInterstitial(g);
    g.WaitForVideo();
    std::shared_ptr<InterstitialAd> interstitial = g.ads().interstitialAd;
    std::shared_ptr<BannerView> banner = g.ads().bannerView;
    std::shared_ptr<RewardedAd> video = g.ads().rewardedAd;
    g.ads().RequestAndLoadRewardedInterstitialAd();   // answered after the controller is gone

    g.game->app->scene()->Destroy(g.game->Find(adsPath));
    g.game->RunFrames(1);
    ASSERT_EQ(AdsControl::Instance(), nullptr);

    g.game->RunSeconds(1);       // the rewarded interstitial's load answers
    interstitial->Show();
    ASSERT_NE(g.game->Find(houseAd), nullptr);
    g.game->Press(houseAd + "/Card/Close");   // closing would ask the controller for the next one
    g.game->Press(strip);                  // the managers' house ad
    EXPECT_EQ(managers, 0);
    video->Show();
    g.game->RunUntil([&] { return g.game->Find(houseAd) == nullptr; }, 10);   // earned and closed
    EXPECT_EQ(g.boostData().boostRemaining, 0);

    // The scene goes too: the held ads find nothing of it.
    g.game->Restart();
    banner->Show();
    banner->Hide();
    banner->Destroy();
    interstitial->Show();
    g.game->RunFrames(2);
    EXPECT_EQ(g.game->Find(houseAd), nullptr);
}

TEST(HouseAds, AMissingOrUnknownUnitIdIsReportedOnceAndThatAdFailsWithoutRetry) {
    LogCapture log;
    EconomyGame g;
    // Set before the SDK's answer reaches the main loop, where the ads are made.
    g.ads().Android_Banner_Key = "house-banner-2";
    g.ads().Android_Interestital_Key = "";
    int failed = 0;
    g.ads().OnAdFailedToLoadEvent += [&] { ++failed; };
    g.WaitForVideo();
    g.game->RunSeconds(1);
    EXPECT_EQ(failed, 2);
    g.ads().RequestBannerAd();
    g.ads().RequestAndLoadInterstitialAd();
    g.game->RunSeconds(120);

    // Each failed through the failed-load hook, twice, and nothing retried.
    EXPECT_EQ(failed, 4);
    EXPECT_EQ(log.Count("warning"), 2) << log.All();
    EXPECT_TRUE(log.Has("ads: Android_Banner_Key names no ad unit (\"house-banner-2\"); that ad is not loaded"));
    EXPECT_TRUE(log.Has("ads: Android_Interestital_Key is not set; that ad is not loaded"));
    // The game plays on as without ads: no strip, no interstitial, the video there.
    EXPECT_EQ(g.game->Find(strip), nullptr);
    EXPECT_NEAR(g.game->Find(bottomBar)->WorldRect().y, 0, 0.01);
    EXPECT_FALSE(g.game->Find(placeholder)->activeInHierarchy());
    EXPECT_FALSE(g.ads().interstitialAd->IsLoaded());
    EXPECT_TRUE(g.ads().GetRewardAvailable());
}
