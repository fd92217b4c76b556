// Free diamonds on the shop screen: the daily free claim, the video claims with their daily
// limit and cooldown, measured from the saved stamps across restarts, the background and a
// clock set back; and every rewarded video reaching the feature that asked for it, once.
#include <gtest/gtest.h>

#include <ctime>

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/ManagerProfile.h"
#include "Assets/Scripts/SellManagerPopup.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tests/RewardsGame.h"

using namespace RewardsGame;

namespace {
const std::string gift = std::string(shopList) + "/Free/Gift/Claim";
const std::string watch = std::string(shopList) + "/Free/Video/Watch";
const std::string left = std::string(shopList) + "/Free/Video/Left";
const std::string shopBadge = "Canvas/SafeArea/BottomBar/Shop/Badge";

// Seconds from the fixture's clock to the next local midnight.
double ToMidnight() {
    std::time_t now = std::chrono::system_clock::to_time_t(Clock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    return 86400.0 - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

void OpenShop(GameFixture& game) {
    game.Press("Canvas/SafeArea/BottomBar/Shop");
    ASSERT_TRUE(Shown(game, shop));
}
}  // namespace

TEST(FreeCash, TheFreeClaimIsTakenRefusedAndBackAfterLocalMidnight) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 0, 0), EconomyGame::QuickAds(), tuning);
    EXPECT_TRUE(Shown(*g.game, shopBadge));
    OpenShop(*g.game);
    EXPECT_EQ(g.game->Text(std::string(shopList) + "/Free/Gift/Bonus"), "+5");
    EXPECT_EQ(g.game->Text(gift + "/Label"), "Claim");

    g.game->Press(gift);
    EXPECT_EQ(Data().diamond, 5);
    EXPECT_EQ(g.game->Text(std::string(notice) + "/Text"), "Received <color=#00FFDFFF>5</color> diamond");
    EXPECT_FALSE(Data().freeCashData.free);
    EXPECT_EQ(Data().freeCashData.lastTimeGetFree, Clock::NowText());
    Database saved = Saved(*g.game);   // kept at once
    EXPECT_EQ(saved.diamond, 5);
    EXPECT_FALSE(saved.freeCashData.free);
    EXPECT_EQ(g.game->Text(gift + "/Label"), "Tomorrow");
    EXPECT_FALSE(Shown(*g.game, std::string(shopList) + "/Free/Gift/Badge"));

    // Refused for the rest of the day, through a restart too.
    g.game->Press(gift);
    g.game->Restart(ToMidnight() - 5);
    OpenShop(*g.game);
    g.game->Press(gift);
    EXPECT_EQ(Data().diamond, 5);

    // Back with the new local date, found by the one-second step.
    Play(*g.game, 6);
    EXPECT_TRUE(Data().freeCashData.free);
    EXPECT_EQ(g.game->Text(gift + "/Label"), "Claim");
    g.game->Press(gift);
    EXPECT_EQ(Data().diamond, 10);

    // The clock set back two days: the claim taken "in the future" does not come back early.
    Clock::Advance(std::chrono::hours(-48));
    Play(*g.game, 2);
    EXPECT_FALSE(Data().freeCashData.free);
    g.game->Press(gift);
    EXPECT_EQ(Data().diamond, 10);
}

// The notice of a claim shows over the shop's lower half; a tap on the controls under it still
// lands on them.
TEST(FreeCash, TheClaimsNoticeLetsTapsThroughToTheShop) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 0, 0), EconomyGame::QuickAds(), tuning);
    OpenShop(*g.game);
    g.game->Press(gift);
    ASSERT_TRUE(Shown(*g.game, notice));
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Close");
    EXPECT_FALSE(Shown(*g.game, shop));
}

// 3 video claims a day, 300 s apart.
TEST(FreeCash, VideoClaimsUpToTheLimitAndThroughTheCooldown) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 0, 0), EconomyGame::QuickAds(), tuning);
    g.WaitForVideo();
    OpenShop(*g.game);
    EXPECT_EQ(g.game->Text(left), "3 of 3 left today");
    EXPECT_EQ(g.game->Text(watch + "/Label"), "Watch video");

    auto claim = [&] {
        g.game->Press(watch);
        ASSERT_EQ(g.ads().currentType, AdsControl::REWARD_TYPE::FREE_COIN);
        WatchToTheEnd(g);
        g.WaitForVideo();
    };
    claim();
    EXPECT_EQ(Data().diamond, 5);
    EXPECT_EQ(Data().freeCashData.watchAds, 1);
    EXPECT_EQ(Data().freeCashData.lastTimeWatchAd, Saved(*g.game).freeCashData.lastTimeWatchAd);
    EXPECT_EQ(Saved(*g.game).diamond, 5);
    EXPECT_EQ(g.game->Text(left), "2 of 3 left today");
    EXPECT_TRUE(FreeCoin(*g.game).cooldown);

    // Cooling down: the button counts down and asks for no video; a stray reward grants nothing.
    Play(*g.game, 60);
    // The button shows the wait as of its last one-second check.
    int wait = FreeCoin(*g.game).CooldownLeft();
    std::string shown = g.game->Text(watch + "/Label");
    EXPECT_TRUE(shown == GameUtilities::DateTime::Convert(wait) || shown == GameUtilities::DateTime::Convert(wait + 1)) << shown;
    EXPECT_GT(FreeCoin(*g.game).CooldownLeft(), 200);
    g.ads().currentType = AdsControl::REWARD_TYPE::BOOST;
    g.game->Press(watch);
    EXPECT_EQ(g.game->Find(ScenePaths::houseAd), nullptr);
    EXPECT_EQ(g.ads().currentType, AdsControl::REWARD_TYPE::BOOST);
    g.ads().currentType = AdsControl::REWARD_TYPE::FREE_COIN;
    g.ads().HandleUserEarnedReward();
    EXPECT_EQ(Data().diamond, 5);

    // Back within the tuning's cooldown: a wait that never ends fails here rather than hangs.
    g.game->RunUntil([&] { return g.game->Text(watch + "/Label") == "Watch video"; },
                     tuning.freeCash.cooldownPerAds + 2);
    EXPECT_EQ(g.game->Text(watch + "/Label"), "Watch video");
    claim();
    EXPECT_EQ(Data().diamond, 10);

    // The background neither skips nor stretches the cooldown: it is measured from the stamp.
    int cooling = FreeCoin(*g.game).CooldownLeft();
    g.game->Background(200);
    EXPECT_EQ(FreeCoin(*g.game).CooldownLeft(), cooling - 200);
    EXPECT_TRUE(FreeCoin(*g.game).cooldown);
    g.game->Background(cooling - 200);
    EXPECT_FALSE(FreeCoin(*g.game).cooldown);
    claim();
    EXPECT_EQ(Data().diamond, 15);

    // The day's limit: no cooldown shown, no video, until the next local date.
    EXPECT_EQ(g.game->Text(left), "0 of 3 left today");
    EXPECT_EQ(g.game->Text(watch + "/Label"), "Tomorrow");
    Play(*g.game, 400);
    g.game->Press(watch);
    EXPECT_EQ(g.game->Find(ScenePaths::houseAd), nullptr);
    g.game->Restart(ToMidnight() + 1);
    g.WaitForVideo();
    OpenShop(*g.game);
    EXPECT_EQ(g.game->Text(left), "3 of 3 left today");
    claim();
    EXPECT_EQ(Data().diamond, 20);
    EXPECT_EQ(Data().freeCashData.watchAds, 1);
}

// The claim stamped ahead of the clock counts as made now: the wait runs from now, whole.
TEST(FreeCash, AClockSetBackRunsTheCooldownFromNow) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 0, 0), EconomyGame::QuickAds(), tuning);
    g.ads().currentType = AdsControl::REWARD_TYPE::FREE_COIN;
    g.ads().HandleUserEarnedReward();
    ASSERT_EQ(Data().diamond, 5);
    g.game->Restart(-3600);
    EXPECT_TRUE(FreeCoin(*g.game).cooldown);
    EXPECT_EQ(FreeCoin(*g.game).CooldownLeft(), tuning.freeCash.cooldownPerAds);
    g.ads().HandleUserEarnedReward();
    EXPECT_EQ(Data().diamond, 5);
}

// Each purpose of a video reaches its feature: one grant and one hook per earned reward,
// each seen in what the feature did. The special hire grants nothing here (it was applied
// when the video was asked for).
TEST(RewardRouting, EveryRewardTypeReachesItsReceiverOnce) {
    Configuration tuning = Tuning();
    // Five floors, so that the barrier below them is the first one.
    std::string floors = R"(, "kitchen": [)";
    for (int f = 0; f < 5; ++f) floors += std::string(f ? ", " : "") + R"({"level": 1, "floor": )" + std::to_string(f) + R"(, "cash": 0})";
    floors += "]";
    EconomyGame g(Save(tuning, 10, 0, "[]", R"({"boostRemaining": 0, "boosts": []})", floors), EconomyGame::QuickAds(),
                  tuning);
    g.game->Restart(600);   // offline earnings waiting
    int hooks = 0;
    g.ads().OnUserEarnedRewardEvent += [&] { ++hooks; };
    auto earn = [&](AdsControl::REWARD_TYPE type) {
        hooks = 0;
        g.ads().currentType = type;
        g.ads().HandleUserEarnedReward();
        return hooks;
    };
    using T = AdsControl::REWARD_TYPE;
    for (int value = 0; value <= 5; ++value) {
        auto type = static_cast<T>(value);
        SCOPED_TRACE(value);
        std::string before = JsonIO::ToText(Data());
        switch (type) {
            case T::FREE_COIN:
                EXPECT_EQ(earn(type), 1);
                EXPECT_EQ(Data().diamond, 5);
                break;
            case T::BOOST:
                EXPECT_EQ(earn(type), 1);
                EXPECT_GT(g.boostData().boostRemaining, 290);
                break;
            case T::BARRIER: {
                BarrierData& barrier = Data().current().barrier;
                barrier.state = BarrierState::Process;
                barrier.unlockRemaining = 50;
                EXPECT_EQ(earn(type), 1);
                EXPECT_EQ(barrier.unlockRemaining, 40) << "a video takes its 10 seconds off the running timer";
                break;
            }
            case T::DOUBLE_COIN: {
                auto& offline = *g.game->app->scene()->FindObjectOfType<OfflinePopup>();
                double waiting = offline.offlineCashGain, cash = Data().cash;
                ASSERT_GT(waiting, 0);
                EXPECT_EQ(earn(type), 1);
                LandCoins(*g.game);
                EXPECT_EQ(Data().cash, cash + 2 * waiting);
                EXPECT_EQ(earn(type), 1);   // a second one finds nothing waiting
                LandCoins(*g.game);
                EXPECT_EQ(Data().cash, cash + 2 * waiting);
                break;
            }
            case T::SELL_MANAGER: {
                auto& sell = *g.game->app->scene()->FindObjectOfType<SellManagerPopup>();
                ManagerProfile profile;
                int half = 0, full = 0;
                sell.Show(&profile, [&] { ++half; }, [&] { ++full; });
                EXPECT_EQ(earn(type), 1);
                EXPECT_EQ(full, 1);
                EXPECT_EQ(half, 0);
                EXPECT_FALSE(Shown(*g.game, "Canvas/Popups/SellManagerPopup/Panel"));
                EXPECT_EQ(earn(type), 1);   // the sale was taken: a late reward pays nothing more
                EXPECT_EQ(full, 1);
                break;
            }
            case T::HIRE_MANAGER:
                EXPECT_EQ(earn(type), 1);
                EXPECT_EQ(JsonIO::ToText(Data()), before);
                break;
        }
    }
}

// A feature is paid from its start until it goes, and only while its object is in the live
// scene; a reward no receiver takes grants nothing and raises no hook.
TEST(RewardRouting, OnlyAStartedLiveReceiverIsPaid) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 0, 0), EconomyGame::QuickAds(), tuning);
    Scene& scene = *g.game->app->scene();
    int hooks = 0;
    g.ads().OnUserEarnedRewardEvent += [&] { ++hooks; };
    g.ads().currentType = AdsControl::REWARD_TYPE::SELL_MANAGER;
    GameObject* original = g.game->Find("Canvas/Popups/SellManagerPopup");
    ASSERT_NE(original, nullptr);
    ManagerProfile profile;
    int paid = 0;
    auto offer = [&](GameObject& object) {
        object.GetComponent<SellManagerPopup>()->Show(&profile, nullptr, [&] { ++paid; });
    };

    // A copy made now is awake but has not started: the reward finds no receiver once the
    // original is gone.
    GameObject* copy = scene.Instantiate(*original, original->parent());
    scene.Destroy(original);
    offer(*copy);
    g.ads().HandleUserEarnedReward();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(hooks, 0);

    // Started at the next frame: from then on it is paid.
    g.game->RunFrames(1);
    g.ads().HandleUserEarnedReward();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(hooks, 1);

    // Hidden with its object, it is passed over; shown again, it is paid again.
    offer(*copy);
    copy->SetActive(false);
    g.ads().HandleUserEarnedReward();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(hooks, 1);
    copy->SetActive(true);
    g.ads().HandleUserEarnedReward();
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(hooks, 2);

    // Gone: nothing is paid and the hook stays quiet.
    offer(*copy);
    scene.Destroy(copy);
    g.ads().HandleUserEarnedReward();
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(hooks, 2);
}
