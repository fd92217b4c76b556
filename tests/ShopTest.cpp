// The diamond shop and the boost-item inventory, played through the scene: the bottom bar
// opens both, rows sell cash and boost items for diamonds after a confirmation, items wait
// in the inventory until the player uses them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/InventoryItem.h"
#include "Assets/Scripts/ShopManager.h"
#include "platform/ScrollView.h"
#include "tests/RewardsGame.h"

using namespace RewardsGame;

namespace {
const std::string cashRows = std::string(shopList) + "/Cash";
const std::string boostRows = std::string(shopList) + "/Boosts";

void OpenShop(GameFixture& game) {
    game.Press("Canvas/SafeArea/BottomBar/Shop");
    ASSERT_TRUE(Shown(game, shop));
}
void OpenInventory(GameFixture& game) {
    game.Press("Canvas/SafeArea/BottomBar/Boost");
    ASSERT_TRUE(Shown(game, inventory));
}
// Presses a row's buy control (scrolling to its section first) and accepts the question.
void Buy(GameFixture& game, const std::string& section, int row) {
    game.Press(std::string("Canvas/Popups/Shop/Panel/Window/") + (section == "Cash" ? "Cash" : "Boosts"));
    game.Press(std::string(shopList) + "/" + section + "/Row" + std::to_string(row) + "/Buy");
    ASSERT_TRUE(Shown(game, confirm));
    game.Press(accept);
}
// The diamond price of a cash row, as the shop's scene prices it.
int CashRowPrice(std::size_t row) {
    std::ifstream in(std::string(CHEF_DATA_DIR) + "/scenes/game/ShopPanel.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& component : scene.at("components"))
        if (component.at("type") == "ShopManager") return component.at("coinProduct").at(row).at("price").get<int>();
    ADD_FAILURE() << "the shop's scene has no ShopManager";
    return 0;
}
std::string Slot(const std::string& kind) { return std::string(inventoryList) + "/" + kind; }
int Slots(const GameFixture& game) { return game.Find(inventoryList)->childCount(); }
}  // namespace

// An idle income of 10 a second makes an instant-cash unit of 5000 (500 s of it).
TEST(Shop, ACashRowWithExactlyEnoughDiamondsPaysThroughTheCoins) {
    Configuration tuning = Tuning();
    const int price = CashRowPrice(1);
    EconomyGame g(Save(tuning, 10, price), EconomyGame::QuickAds(), tuning);
    const std::string priceText = std::to_string(price);
    OpenShop(*g.game);
    EXPECT_EQ(g.game->Text(cashRows + "/Row1/Value"), "25K");   // 5 units
    EXPECT_EQ(g.game->Text(cashRows + "/Row1/Buy/Price"), priceText);
    EXPECT_EQ(g.game->Text("Canvas/Popups/Shop/Panel/Window/Wallet/Diamond"), priceText);

    g.game->Press(cashRows + "/Row1/Buy");
    EXPECT_EQ(g.game->Text(std::string(confirm) + "/Box/Text"),
              "Do you want to buy this item or <color=#00B5FFFF>" + priceText + "</color> diamond ?");
    EXPECT_EQ(Data().diamond, price);   // nothing is taken before the answer
    g.game->Press(accept);
    EXPECT_EQ(Data().diamond, 0);
    EXPECT_EQ(g.game->Text("Canvas/Popups/Shop/Panel/Window/Wallet/Diamond"), "0");
    // Not saved until the cash is in: a crash now would undo the whole sale.
    EXPECT_EQ(Saved(*g.game).diamond, price);
    LandCoins(*g.game);
    EXPECT_EQ(Data().cash, 25000);
    Database saved = Saved(*g.game);
    EXPECT_EQ(saved.cash, 25000);
    EXPECT_EQ(saved.diamond, 0);
}

// The coins are still flying when the game is saved (it goes to the background, or is
// closed): the save holds the cash they carry, so a kill loses nothing and pays nothing twice.
TEST(Shop, ASaveWhileTheCoinsFlyKeepsTheirCash) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "back from the background");
        Configuration tuning = Tuning();
        EconomyGame g(Save(tuning, 10, CashRowPrice(1)), EconomyGame::QuickAds(), tuning);
        OpenShop(*g.game);
        g.game->Press(cashRows + "/Row1/Buy");
        g.game->Press(accept);
        g.game->RunFrames(2);   // a few coins on their way
        g.game->Background(5);
        Database saved = Saved(*g.game);
        EXPECT_EQ(saved.cash, 25000);
        EXPECT_EQ(saved.diamond, 0);
        if (closed) g.game->Restart(0);
        else LandCoins(*g.game);
        EXPECT_EQ(Data().cash, 25000);
        EXPECT_EQ(Data().diamond, 0);
        EXPECT_EQ(Saved(*g.game).cash, 25000);
    }
}

TEST(Shop, TooFewDiamondsNowOrAtTheConfirmationChangeNothing) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 39), EconomyGame::QuickAds(), tuning);
    OpenShop(*g.game);
    g.game->Press(cashRows + "/Row1/Buy");
    EXPECT_FALSE(Shown(*g.game, confirm));
    EXPECT_EQ(g.game->Text(std::string(notice) + "/Text"), "Not Enough Diamond");

    // Enough when asked, spent elsewhere before the answer: the diamonds never go below 0.
    for (const char* section : {"Cash", "Boosts"}) {
        SCOPED_TRACE(section);
        Data().diamond = 39;
        g.game->Press(std::string("Canvas/Popups/Shop/Panel/Window/") + section);
        g.game->Press(std::string(shopList) + "/" + section + "/Row0/Buy");
        ASSERT_TRUE(Shown(*g.game, confirm));
        GameManager::Instance()->SetDiamond(-30);
        g.game->Press(accept);
        EXPECT_EQ(Data().diamond, 9);
        EXPECT_EQ(g.game->Text(std::string(notice) + "/Text"), "Not Enough Diamond");
    }
    // A declined question takes nothing.
    Data().diamond = 39;
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Cash");
    g.game->Press(cashRows + "/Row0/Buy");
    g.game->Press(cancel);
    LandCoins(*g.game);
    EXPECT_EQ(Data().diamond, 39);
    EXPECT_EQ(Data().cash, 0);
    EXPECT_TRUE(Data().item.empty());
}

// The label keeps what the shop offered when it opened; a sale pays what the restaurant
// earns at the moment it is confirmed, and the next opening shows that.
TEST(Shop, ACashRowPaysTheIncomeOfTheMomentItIsConfirmed) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 100), EconomyGame::QuickAds(), tuning);
    OpenShop(*g.game);
    Data().current().idleCash = 20;
    GameManager::Instance()->onIdleCashChange.Invoke(20);
    EXPECT_EQ(g.game->Text(cashRows + "/Row0/Value"), "5K");
    Buy(*g.game, "Cash", 0);
    LandCoins(*g.game);
    EXPECT_EQ(Data().cash, 10000);
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Close");
    OpenShop(*g.game);
    EXPECT_EQ(g.game->Text(cashRows + "/Row0/Value"), "10K");
    // Without any idle income a unit is the base amount.
    Data().current().idleCash = 0;
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Close");
    OpenShop(*g.game);
    EXPECT_EQ(g.game->Text(cashRows + "/Row2/Value"), "1.2K");
}

// Rows: x2 for 1 h (20), x2 for 4 h (60), x3 for 2 h (80), x5 for 1 h (120).
TEST(Shop, BoostItemsGoToTheInventoryMergedByKindAndAreSavedAtOnce) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 200), EconomyGame::QuickAds(), tuning);
    OpenInventory(*g.game);
    EXPECT_EQ(Slots(*g.game), 0);
    EXPECT_TRUE(Shown(*g.game, std::string(inventory) + "/Window/Empty"));
    g.game->Press("Canvas/Popups/Inventory/Panel/Window/Close");

    OpenShop(*g.game);
    EXPECT_EQ(g.game->Text(boostRows + "/Row0/Value"), "+1h");
    EXPECT_EQ(g.game->Text(boostRows + "/Row1/Value"), "+4h");
    g.game->Press(std::string("Canvas/Popups/Shop/Panel/Window/Boosts"));
    g.game->Press(boostRows + "/Row0/Buy");
    EXPECT_EQ(g.game->Text(std::string(confirm) + "/Box/Text"),
              "Do you want to buy this item for <color=#00B5FFFF>20</color> diamond ?");
    g.game->Press(accept);
    EXPECT_EQ(Saved(*g.game).item.size(), 1u);   // kept the moment it is bought
    Buy(*g.game, "Boosts", 0);
    Buy(*g.game, "Boosts", 1);
    EXPECT_EQ(Data().diamond, 200 - 20 - 20 - 60);
    Database saved = Saved(*g.game);
    ASSERT_EQ(saved.item.size(), 2u);
    EXPECT_EQ(saved.item[0].itemCount, 2);
    EXPECT_EQ(saved.diamond, 100);

    g.game->Press("Canvas/Popups/Shop/Panel/Window/Close");
    OpenInventory(*g.game);
    EXPECT_FALSE(Shown(*g.game, std::string(inventory) + "/Window/Empty"));
    // Same multiplier, other duration: a slot of its own.
    ASSERT_EQ(Slots(*g.game), 2);
    EXPECT_EQ(g.game->Text(Slot("Item2_3600") + "/Count"), "Left: 2");
    EXPECT_EQ(g.game->Text(Slot("Item2_3600") + "/Duration"), "1h");
    EXPECT_EQ(g.game->Text(Slot("Item2_14400") + "/Count"), "Left: 1");
    EXPECT_EQ(g.game->Get<Image>(Slot("Item2_3600") + "/Icon")->sprite, "boost_x2");

    // A slot that is on screen sees its count grow when the same kind is bought again.
    Inventory::Instance()->Add(Item{3600, 2, 1});
    EXPECT_EQ(g.game->Text(Slot("Item2_3600") + "/Count"), "Left: 3");
    // The slots come back from the save in their order.
    g.game->Restart(0);
    ASSERT_EQ(Slots(*g.game), 2);
    EXPECT_EQ(g.game->Find(inventoryList)->GetChild(0)->name, "Item2_3600");
    EXPECT_EQ(g.game->Text(Slot("Item2_3600") + "/Count"), "Left: 3");
}

TEST(Shop, TheSectionControlsScrollToTheirSection) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    OpenShop(*g.game);
    auto top = [&](const std::string& section) {
        CanvasRect view = g.game->Find("Canvas/Popups/Shop/Panel/Window/List")->WorldRect();
        CanvasRect part = g.game->Find(std::string(shopList) + "/" + section)->WorldRect();
        return (view.y + view.height) - (part.y + part.height);
    };
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Cash");
    EXPECT_NEAR(top("Cash"), 0, 1);
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Free");
    EXPECT_NEAR(top("Free"), 0, 1);
    // The last section cannot come further up than the end of the list allows.
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Boosts");
    EXPECT_GT(top("Boosts"), -400);
    EXPECT_TRUE(Shown(*g.game, boostRows + "/Row3/Buy"));
}

TEST(Shop, ReopensAtTheTopOfItsListEvenWhenLeftGliding) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0), EconomyGame::QuickAds(), tuning);
    OpenShop(*g.game);
    auto* list = g.game->Get<ScrollView>("Canvas/Popups/Shop/Panel/Window/List");
    ASSERT_NE(list, nullptr);
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Cash");
    ASSERT_GT(list->offset(), 0);
    // A fling down the list, and the shop closed while it still glides.
    list->OnPointerDown({});
    list->OnDrag({0, 10});
    list->OnEndDrag();
    g.game->Press("Canvas/Popups/Shop/Panel/Window/Close");
    OpenShop(*g.game);
    g.game->RunSeconds(1);
    EXPECT_EQ(list->offset(), 0);
    // The free video's control is where the player saw it when the shop first opened.
    g.game->Press(std::string(shopList) + "/Free/Video/Watch");
}

// Using an item starts its boost (the first second goes at once); the last one of a kind
// takes its slot and its record with it, and a second tap on that slot does nothing.
TEST(Inventory, UsingItemsStartsTheirBoostsAndEmptiesTheSlot) {
    Configuration tuning = Tuning();
    EconomyGame g(Save(tuning, 10, 0, R"([{"duration": 600, "effective": 2, "itemCount": 2},
                                          {"duration": 300, "effective": 7, "itemCount": 1}])"),
                  EconomyGame::QuickAds(), tuning);
    OpenInventory(*g.game);
    ASSERT_EQ(Slots(*g.game), 2);
    // No icon for x7: the slot shows none, the item works.
    EXPECT_FALSE(g.game->Get<Image>(Slot("Item7_300") + "/Icon")->enabled);

    g.game->Press(Slot("Item2_600") + "/Use");
    EXPECT_EQ(g.boost().totalEffective, 2);
    ASSERT_EQ(g.boostData().boosts.size(), 1u);
    EXPECT_EQ(g.boostData().boosts[0].remaining, 599);
    EXPECT_EQ(g.game->Text(Slot("Item2_600") + "/Count"), "Left: 1");

    // The last x2 while x2 runs: the running boost is lengthened by the item's duration.
    InventoryItem* slot = g.game->Get<InventoryItem>(Slot("Item2_600"));
    g.game->Press(Slot("Item2_600") + "/Use");
    slot->Use();   // a second tap before the slot has gone
    ASSERT_EQ(g.boostData().boosts.size(), 1u);
    EXPECT_EQ(g.boostData().boosts[0].remaining, 599 + 600);
    ASSERT_EQ(Data().item.size(), 1u);
    EXPECT_EQ(Data().item[0].effective, 7);
    g.game->RunFrames(1);
    EXPECT_EQ(g.game->Find(Slot("Item2_600")), nullptr);
    EXPECT_EQ(Slots(*g.game), 1);

    // The slot left behind still points at its record after the list has moved.
    EXPECT_EQ(g.game->Text(Slot("Item7_300") + "/Count"), "Left: 1");
    g.game->Press(Slot("Item7_300") + "/Use");
    EXPECT_EQ(g.boost().totalEffective, 2 + 7);
    EXPECT_TRUE(Data().item.empty());
    g.game->RunFrames(1);
    EXPECT_EQ(Slots(*g.game), 0);
    EXPECT_TRUE(Shown(*g.game, std::string(inventory) + "/Window/Empty"));
}
