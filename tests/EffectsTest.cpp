// The coin payout, the cash pop and the object pool they share.
#include <gtest/gtest.h>

#include <vector>

#include "Assets/Scripts/CoinItem.h"
#include "Assets/Scripts/CoinItemPool.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/JumpCash.h"
#include "Assets/Scripts/ObjectPool.h"
#include "Assets/Scripts/RestaurantController.h"
#include "platform/Button.h"
#include "tests/EconomyGame.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

TEST(Effects, CoinsCreditTheWholePayoutInPartsAsTheyArrive) {
    EconomyGame g;
    auto* pool = g.game->Get<CoinItemPool>(coinPool);
    ASSERT_NE(pool, nullptr);
    std::vector<double> credits;
    double before = g.game->database().cash;
    // The event passes the running total, so each entry is its difference from the total before:
    // totals of 103 and 106 after a start of 100 are noted as 3 and 3. Without moving `before`
    // along, the entries would be cumulative.
    GameManager::Instance()->onCashChange += [&](double total) {
        credits.push_back(total - before);
        before = total;
    };

    struct Case {
        double cash;
        int coins;
    };
    // Amounts that split unevenly: 10 over 4 coins, 1000 over 3, and 0.9 or 7 over ten, where an
    // equal share is below one unit. Cash carries over between cases, so each measures from its
    // own start.
    for (Case c : {Case{0.9, 10}, Case{10, 4}, Case{1000, 3}, Case{7, 10}, Case{1234567, 10}}) {
        SCOPED_TRACE(c.cash);
        credits.clear();
        double start = g.game->database().cash;
        pool->itemCount = c.coins;
        pool->Pool(g.game->Find(cashLabel), c.cash);
        // A coin whose part is 0 must still raise the event, or the count falls short of the coins
        // and the run goes on to its limit.
        g.game->RunUntil([&] { return static_cast<int>(credits.size()) == c.coins; }, 20);
        EXPECT_DOUBLE_EQ(g.game->database().cash - start, c.cash);
        for (double part : credits) EXPECT_GE(part, 0);
    }
    // No coins, no credit.
    credits.clear();
    pool->itemCount = 0;
    pool->Pool(g.game->Find(cashLabel), 500);
    // With zero coins the wait used above would be met at once, so a fixed run gives a stray
    // credit time to show.
    g.game->RunSeconds(3);
    EXPECT_TRUE(credits.empty());
}

TEST(Effects, ACoinReturnedMidFlightCreditsNothingAndStartsAfreshWhenReused) {
    EconomyGame g;
    auto* pool = g.game->Get<CoinItemPool>(coinPool);
    pool->itemCount = 1;
    double start = g.game->database().cash;
    pool->Pool(g.game->Find(cashLabel), 50);
    g.game->RunFrames(2);
    auto* coin = g.game->Find(flyingCoin)->GetComponent<CoinItem>();
    ASSERT_TRUE(coin->movement);
    ObjectPool::Despawn(&coin->gameObject());
    ObjectPool::Despawn(&coin->gameObject());   // returned twice, queued once
    // Two entries for one coin would let two later spawns hand out the same object.
    EXPECT_EQ(ObjectPool::Instance()->pools["Coin"].size(), 1u);
    g.game->RunSeconds(3);
    EXPECT_EQ(g.game->database().cash, start);

    pool->Pool(g.game->Find(cashLabel), 30);
    EXPECT_EQ(g.game->Find(flyingCoin)->GetComponent<CoinItem>(), coin);
    // The first flight was cut short, so a reused coin has to begin its path again instead of
    // going on from there.
    EXPECT_EQ(coin->nodeIndex, 0);
    g.game->RunUntil([&] { return !coin->movement; }, 10);
    // 30 and not 80: the 50 of the interrupted flight is not carried over to the next payout.
    EXPECT_EQ(g.game->database().cash, start + 30);
    EXPECT_TRUE(ObjectPool::Instance()->pools["Coin"].size() == 1u);
}

TEST(Effects, TheCashPopGoesBackToThePoolAfterItsClipAndIsReused) {
    EconomyGame g;
    GameObject* pop = g.game->Find(jumpCashTemplate);
    GameObject* first = ObjectPool::Spawn(pop, {5, 5, 0}, {});
    first->GetComponent<JumpCash>()->Init(1500);
    EXPECT_EQ(first->GetComponent<Label>()->text(), "1.5K");
    EXPECT_EQ(first->name, "JumpCash");
    // The checks at 0.9 s and 1.1 s bracket the end of the clip: still showing at the first, put
    // away by the second.
    g.game->RunSeconds(0.9);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_GT(first->position().y, 5);
    g.game->RunSeconds(0.2);
    EXPECT_FALSE(first->activeSelf());

    GameObject* second = ObjectPool::Spawn(pop, {1, 1, 0}, {});
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->activeSelf());

    // Warming a name that already has a queue makes nothing.
    ObjectPool::Despawn(second);
    ObjectPool::Prespawn(pop, 5);
    // The one entry is the pop returned above; topping the queue up would leave more.
    EXPECT_EQ(ObjectPool::Instance()->pools["JumpCash"].size(), 1u);
}

TEST(Effects, CashPopsRiseClearOfEveryControlAndOfEachOther) {
    // Hand-ins as quick as many waiters make them: every pop on screen, all the way up,
    // stays off the buttons and off the other pops.
    EconomyGame g;
    auto* restaurant = g.game->Get<RestaurantController>(restaurantPath);
    ASSERT_NE(restaurant, nullptr);
    std::vector<Button*> buttons;
    g.game->Find("Canvas")->GetComponentsInChildren(buttons);
    auto overlap = [](CanvasRect a, CanvasRect b) {
        // Strict comparisons let rectangles share an edge: one ending at x 10 does not overlap one
        // starting there.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    int checked = 0;
    for (int handIn = 0; handIn < 24; ++handIn) {
        restaurant->SetCash(handIn % 2 ? 999.99e15 : 1234);
        for (int frame = 0; frame < 6; ++frame) {
            g.game->RunFrames(1);
            // Rebuilt each frame, and a pop is compared with those before it, so a pair is tested
            // once.
            std::vector<CanvasRect> pops;
            for (int i = 0; i < g.game->Find(restaurantPath + "/CashPop")->childCount(); ++i) {
                GameObject* pop = g.game->Find(restaurantPath + "/CashPop")->GetChild(i);
                if (!pop->activeInHierarchy()) continue;
                CanvasRect r = pop->Find("Text")->WorldRect();
                for (Button* b : buttons) {
                    if (!b->gameObject().activeInHierarchy()) continue;
                    EXPECT_FALSE(overlap(r, b->gameObject().WorldRect())) << "a pop over " << b->gameObject().Path();
                }
                for (CanvasRect other : pops) {
                    EXPECT_FALSE(overlap(r, other)) << "two pops over each other";
                }
                pops.push_back(r);
                ++checked;
            }
        }
    }
    // 24 hand-ins of 6 frames make 144 samples, so a higher count proves that some frame showed at
    // least two pops and the pair check really ran.
    EXPECT_GT(checked, 24 * 6);
}
