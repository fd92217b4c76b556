// Playing by keyboard: Tab and the arrows move the focus between the controls a tap could
// reach, Enter or Space presses, Escape closes the panel on top through its own close control.
#include <gtest/gtest.h>

#include <string>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/ads/Ads.h"
#include "platform/ScrollView.h"
#include "tests/GrowthGame.h"
#include "tests/RewardsGame.h"

using namespace RewardsGame;
using namespace ScenePaths;

namespace {

void PressKey(GameFixture& game, Key key) {
    Input::PressKey(key);
    game.RunFrames(1);
}

std::string Focused(GameFixture& game) { return game.app->focus().focusedPath(); }

// Tabs until `path` has the focus; false after a full round without it.
bool TabTo(GameFixture& game, const std::string& path) {
    for (int i = 0; i < 80 && Focused(game) != path; ++i) PressKey(game, Key::Tab);
    return Focused(game) == path;
}

}  // namespace

TEST(Keyboard, TabReachesOnlyWhatATapCouldAndEnterSpaceAndEscapeAct) {
    GameFixture game;
    game.Start();
    PressKey(game, Key::Tab);
    EXPECT_FALSE(Focused(game).empty());
    ASSERT_TRUE(TabTo(game, settingsButton));
    PressKey(game, Key::Enter);
    ASSERT_TRUE(game.Find(settingsPanel)->activeInHierarchy());

    // With the panel open only its own controls are in reach, in reading order.
    auto reachable = KeyboardFocus::Reachable(*game.app);
    ASSERT_FALSE(reachable.empty());
    for (Button* b : reachable) EXPECT_EQ(b->gameObject().Path().rfind(settingsPanel, 0), 0u) << b->gameObject().Path();
    EXPECT_EQ(reachable.front()->gameObject().Path(), settingsPanel + "/Box/Close");
    EXPECT_EQ(reachable[1]->gameObject().Path(), musicSwitch);
    ASSERT_TRUE(TabTo(game, musicSwitch));
    PressKey(game, Key::Down);
    EXPECT_EQ(Focused(game), soundSwitch);
    PressKey(game, Key::Space);
    EXPECT_EQ(game.Text(soundSwitch + "/Status"), "Sound: Off");
    PressKey(game, Key::Up);
    EXPECT_EQ(Focused(game), musicSwitch);
    PressKey(game, Key::BackTab);
    EXPECT_EQ(Focused(game), settingsPanel + "/Box/Close");

    PressKey(game, Key::Escape);
    EXPECT_FALSE(game.Find(settingsPanel)->activeInHierarchy());
    PressKey(game, Key::Escape);   // nothing on top with a close control: nothing happens
    EXPECT_FALSE(game.Find(settingsPanel)->activeInHierarchy());
    EXPECT_EQ(game.app->focus().Focused(*game.app), nullptr) << "the focus went with the panel";
}

TEST(Keyboard, EscapeLeavesAPanelWithoutACloseControlOpen) {
    Configuration tuning = Tuning();
    GameFixture game(Save(tuning, 10, 0), &tuning);
    game.Start();
    game.Restart(600);
    ASSERT_TRUE(Shown(game, offline));
    PressKey(game, Key::Escape);
    PressKey(game, Key::Back);
    EXPECT_TRUE(Shown(game, offline)) << "the welcome back is closed by collecting only";
    double before = Data().cash;
    ASSERT_TRUE(TabTo(game, std::string(offlineWindow) + "/Collect"));
    PressKey(game, Key::Enter);
    LandCoins(game);
    EXPECT_GT(Data().cash, before);
    EXPECT_FALSE(Shown(game, offline));
}

TEST(Keyboard, TheRingedControlIsScrolledIntoFullViewAndAPointerPressPutsTheRingAway) {
    // Eight floors reach under the bottom bar: a floor's controls there are half covered.
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"kitchen": )" + GrowthGame::Floors(8) + "}", 100), &config);
    game.Start();
    auto seenWhole = [&](GameObject& o) {
        CanvasRect r = o.WorldRect();
        for (Vec2 p : {Vec2{r.x + 6, r.y + 6}, Vec2{r.x + r.width - 6, r.y + 6}, Vec2{r.x + 6, r.y + r.height - 6},
                       Vec2{r.x + r.width - 6, r.y + r.height - 6}}) {
            GameObject* hit = game.app->HitTest(p);
            while (hit && hit != &o) hit = hit->parent();
            if (!hit) return false;
        }
        return true;
    };
    auto* list = game.Get<ScrollView>(column);
    ASSERT_NE(list, nullptr);
    // The kitchens scrolled to where a control in reach is partly under the bottom bar.
    auto partlyHidden = [&] {
        for (Button* b : KeyboardFocus::Reachable(*game.app))
            if (!seenWhole(b->gameObject())) return true;
        return false;
    };
    for (float offset = 0; offset < 2000 && !partlyHidden(); offset += 10) list->ScrollTo(offset);
    ASSERT_TRUE(partlyHidden());
    bool scrolled = false;
    for (int press = 0; press < 60; ++press) {
        float before = list->offset();
        PressKey(game, Key::Tab);
        scrolled = scrolled || list->offset() != before;
        GameObject* ringed = game.app->focus().Focused(*game.app);
        ASSERT_NE(ringed, nullptr) << "press " << press;
        EXPECT_TRUE(seenWhole(*ringed)) << ringed->Path() << " is ringed but partly hidden";
    }
    EXPECT_TRUE(scrolled) << "the kitchens scrolled to show a ringed control";

    CanvasRect coin = game.Find(topBar + "/CoinIcon")->WorldRect();
    game.app->Tap({coin.x + coin.width / 2, coin.y + coin.height / 2});
    EXPECT_TRUE(Focused(game).empty()) << "the ring went with the pointer press";
}

TEST(Keyboard, EscapeAnswersNoToAQuestionAndAsksBeforeAVideoGivesUpItsReward) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 200), EconomyGame::QuickAds(), tuning);
    GameFixture& game = *g.game;

    // A purchase's Yes/No: Escape is "No", nothing is bought.
    game.Press(shopButton);
    game.Press(std::string(shop) + "/Window/Cash");
    game.Press(std::string(shopList) + "/Cash/Row0/Buy");
    ASSERT_TRUE(Shown(game, confirm));
    PressKey(game, Key::Escape);
    EXPECT_FALSE(Shown(game, confirm));
    EXPECT_EQ(Data().diamond, 200);
    game.Press(std::string(shop) + "/Window/Close");

    // A rewarded video: Escape holds it and asks; Escape again answers "keep watching".
    const std::string question = houseAd + "/Card/Question";
    g.WaitForVideo();
    game.Press(boostBadge);
    game.Press(boostWatch);
    ASSERT_NE(game.Find(houseAd), nullptr);
    PressKey(game, Key::Escape);
    ASSERT_TRUE(Shown(game, question));
    EXPECT_EQ(game.Text(question + "/Text"), Ads::settings().giveUpQuestion);
    game.RunSeconds(g.settings.videoLength + 2);
    EXPECT_NE(game.Find(houseAd), nullptr) << "the video waits for the answer";
    EXPECT_EQ(g.boostData().boostRemaining, 0) << "nothing is earned behind the question";
    PressKey(game, Key::Escape);
    EXPECT_FALSE(Shown(game, question));
    WatchToTheEnd(g);
    EXPECT_GT(g.boostData().boostRemaining, tuning.boost.boostIncomeDuration - 5) << "watched to the end, it pays";

    // Asked again, and this time stopped: the card goes and nothing is paid.
    g.WaitForVideo();
    int before = g.boostData().boostRemaining;
    game.Press(boostWatch);
    PressKey(game, Key::Escape);
    game.Press(question + "/Accept");
    EXPECT_EQ(game.Find(houseAd), nullptr);
    game.RunSeconds(g.settings.videoLength + 2);
    EXPECT_LE(g.boostData().boostRemaining, before);
}
