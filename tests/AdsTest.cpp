// Rewarded videos as the player meets them: asking for one with nothing loaded, watching
// one to the end, closing one early, and the SDK's start-up answering from its own thread.
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/InChild.h"
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/MainThread.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/InterstitialAd.h"
#include "tests/EconomyGame.h"
#include "tests/LogCapture.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

namespace {

void OpenBoostPanelAndWatch(EconomyGame& g) {
    g.game->Press(boostBadge);
    ASSERT_TRUE(g.game->Find(boostPanel)->activeSelf());
    g.game->Press(boostWatch);
}
}  // namespace

TEST(Ads, InitialisationAnswersOnItsOwnThreadAndItsWorkRunsOnTheMainLoop) {
    LogCapture log;
    EconomyGame g;
    // No frame has run: whatever the SDK's thread did, no ad was requested yet.
    EXPECT_EQ(g.ads().rewardedAd, nullptr);
    g.WaitForVideo();
    EXPECT_TRUE(log.Has("info: Initialization complete.")) << log.All();
    EXPECT_EQ(HouseAdNetwork::lastRequest().keywords, std::vector<std::string>{g.settings.keyword});

    // The SDK itself: the callback comes from another thread and only what it posts reaches
    // the main loop, at the next drain.
    std::thread::id caller;
    bool ran = false;
    Ads::Initialize([&](InitializationStatus) {
        caller = std::this_thread::get_id();
        MainThread::Post([&] { ran = true; });
    });
    Ads::Shutdown();
    EXPECT_NE(caller, std::this_thread::get_id());
    EXPECT_FALSE(ran);
    MainThread::Drain();
    EXPECT_TRUE(ran);
}

TEST(Ads, WithoutAVideoTheBoostShowsTheNoticeAndGrantsNothing) {
    AdSettings noFill = EconomyGame::QuickAds();
    noFill.noFill = true;
    EconomyGame g("", noFill);
    int failed = 0;
    g.ads().OnAdFailedToLoadEvent += [&] { ++failed; };
    // The banner, the interstitial and the video each fail once.
    g.game->RunUntil([&] { return failed >= 3; }, 5);
    ASSERT_EQ(failed, 3);
    EXPECT_FALSE(g.ads().GetRewardAvailable());

    // A failed load is not retried: every ask meets the notice.
    for (int ask = 0; ask < 2; ++ask) {
        OpenBoostPanelAndWatch(g);
        EXPECT_TRUE(g.game->Find(warning)->activeSelf());
        EXPECT_EQ(g.game->Text(warningText), "No available video at the moment.");
        g.game->RunSeconds(3);
        g.game->Press(boostWindow + "/Close");
    }
    EXPECT_EQ(failed, 3);
    EXPECT_EQ(g.game->Find(houseAd), nullptr);
    EXPECT_EQ(g.boostData().boostRemaining, 0);
    EXPECT_EQ(g.boost().totalEffective, 1);
}

TEST(Ads, AVideoWatchedToTheEndLengthensTheBoostAndTheNextOneLoads) {
    EconomyGame g;
    int earned = 0, closed = 0;
    g.ads().OnUserEarnedRewardEvent += [&] { ++earned; };
    g.ads().OnAdClosedEvent += [&] { ++closed; };
    g.WaitForVideo();
    OpenBoostPanelAndWatch(g);

    ASSERT_NE(g.game->Find(houseAd), nullptr);
    EXPECT_EQ(g.game->Text(houseAd + "/Card/Title"), "Watch to earn your reward");
    EXPECT_EQ(g.game->Text(houseAd + "/Card/Countdown"), "5");
    EXPECT_EQ(g.ads().currentType, AdsControl::REWARD_TYPE::BOOST);
    EXPECT_FALSE(g.ads().GetRewardAvailable());   // a video shows once

    // Nothing is granted while the video plays.
    g.game->RunSeconds(4.5);
    EXPECT_EQ(g.game->Text(houseAd + "/Card/Countdown"), "1");
    EXPECT_EQ(g.boostData().boostRemaining, 0);

    g.game->RunUntil([&] { return g.game->Find(houseAd) == nullptr; }, 2);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
    // The boost starts counting at once: 300 s show as 299 s.
    EXPECT_EQ(g.boostData().boostRemaining, 299);
    EXPECT_EQ(g.boost().totalEffective, 2);
    EXPECT_EQ(g.game->Text(boostRunning + "/Remaining"), "4m59s");
    g.WaitForVideo();
}

TEST(Ads, AVideoClosedEarlyGrantsNothingAndALaterRewardGoesToItsOwnPurpose) {
    EconomyGame g;
    int earned = 0;
    g.ads().OnUserEarnedRewardEvent += [&] { ++earned; };
    g.WaitForVideo();
    OpenBoostPanelAndWatch(g);
    g.game->RunSeconds(2);
    g.game->Press(houseAd + "/Card/Close");
    g.game->RunSeconds(10);
    EXPECT_EQ(g.game->Find(houseAd), nullptr);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(g.boostData().boostRemaining, 0);

    // The next video is asked for another purpose; the boost's earlier request decides nothing.
    ASSERT_TRUE(g.ads().GetRewardAvailable());
    g.ads().ShowRewardedAd(AdsControl::REWARD_TYPE::HIRE_MANAGER);
    g.game->RunUntil([&] { return g.game->Find(houseAd) == nullptr; }, 10);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(g.boostData().boostRemaining, 0);
    EXPECT_EQ(g.boost().totalEffective, 1);
}

TEST(Ads, BannersAndInterstitialsLoadShowAndClose) {
    EconomyGame g;
    g.WaitForVideo();
    const AdSettings& s = g.settings;

    auto banner = std::make_shared<BannerView>(s.bannerUnitId, AdSize::Banner(), AdPosition::Bottom);
    auto interstitial = std::make_shared<InterstitialAd>(s.interstitialUnitId);
    auto stranger = std::make_shared<InterstitialAd>("no-such-unit");
    int loaded = 0, failed = 0, closed = 0;
    banner->OnAdLoaded += [&] { ++loaded; };
    interstitial->OnAdLoaded += [&] { ++loaded; };
    stranger->OnAdFailedToLoad += [&](const AdError& e) { failed += e.code == AdError::Code::UnknownUnit; };
    interstitial->OnAdClosed += [&] { ++closed; };
    banner->LoadAd(AdRequest());
    interstitial->LoadAd(AdRequest());
    stranger->LoadAd(AdRequest());
    g.game->RunSeconds(1);
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(failed, 1);

    // The banner waits hidden until it is shown.
    EXPECT_FALSE(banner->IsShown());
    banner->Show();
    EXPECT_TRUE(banner->IsShown());
    banner->Destroy();
    EXPECT_FALSE(banner->IsShown());

    interstitial->Show();
    EXPECT_EQ(g.game->Text(houseAd + "/Card/Title"), "Fresh from the kitchen");
    g.game->RunSeconds(1);
    g.game->Press(houseAd + "/Card/Close");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(interstitial->IsLoaded());
}

// The ad settings go through the guarded reader: a pipe at data/ads.json (with no game around
// to name the data folder) neither holds the start-up nor is read; the defaults are used.
TEST(AdSettingsFile, APipeInItsPlaceGivesTheDefaults) {
    std::string folder = ::testing::TempDir() + "chefstack-ads-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/data");
    ASSERT_EQ(::mkfifo((folder + "/data/ads.json").c_str(), 0644), 0);
    InChild::Outcome outcome = InChild::Run([&] {
        if (::chdir(folder.c_str()) != 0) return 2;
        Ads::Initialize(nullptr);
        Ads::WaitForInitialization();
        return Ads::settings().videoLength == AdSettings{}.videoLength ? 0 : 1;
    });
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0);
}
