#pragma once
// The game scene for the reward features: the economy tuning with offline earnings, instant
// cash and free diamonds of round numbers, a save with a given idle income, diamonds, boost
// items and boosts, and the paths of the offline panel, the inventory and the shop.
#include <string>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/Inventory.h"
#include "Assets/Scripts/OfflinePopup.h"
#include "platform/Json.h"
#include "tests/EconomyGame.h"
#include "tests/ScenePaths.h"

namespace RewardsGame {

// Offline: paid from 60 s away up to 2 h, times 2. Instant cash: 500 s of idle income, 100
// without any. Free diamonds: 5 a claim, 3 videos a day, 300 s apart.
inline Configuration Tuning() {
    Configuration c = EconomyGame::Tuning();
    c.general.minOfflineTime = 60;
    c.general.maxOfflineTime = 7200;
    c.general.baseInstantCoin = 100;
    c.general.instantCoinTime = 500;
    c.boost.offlineBoostEffective = 2;
    c.freeCash = {5, 3, 300};
    c.Validate();
    return c;
}

// A saved game with no time away yet (no stamp), `idleCash` per second, `diamonds`, the
// boost-item list `itemsJson` and the boost record `boostJson`.
inline std::string Save(const Configuration& c, double idleCash, int diamonds, const std::string& itemsJson = "[]",
                        const std::string& boostJson = R"({"boostRemaining": 0, "boosts": []})",
                        const std::string& moreJson = "") {
    std::string restaurant = "{\"dateTime\": \"\", \"idleCash\": " + JsonIO::Json(idleCash).dump() +
                             ", \"boost\": " + boostJson + moreJson + "}";
    JsonIO::Json save = JsonIO::Parse(ProductionConfig::Save(c, restaurant));
    save["diamond"] = diamonds;
    save["item"] = JsonIO::Parse(itemsJson);
    return save.dump();
}

inline Database& Data() { return DataManager::Instance()->database; }
// The saved game in the store, read back.
inline Database Saved(const GameFixture& game) { return Database::FromText(game.SavedText()); }

constexpr const char* offline = "Canvas/Popups/Offline/Panel";
constexpr const char* offlineWindow = "Canvas/Popups/Offline/Panel/Window";
constexpr const char* inventory = "Canvas/Popups/Inventory/Panel";
constexpr const char* inventoryList = "Canvas/Popups/Inventory/Panel/Window/List/Content";
constexpr const char* shop = "Canvas/Popups/Shop/Panel";
constexpr const char* shopList = "Canvas/Popups/Shop/Panel/Window/List/Content";
constexpr const char* confirm = "Canvas/Popups/Confirm";
constexpr const char* accept = "Canvas/Popups/Confirm/Box/Accept";
constexpr const char* cancel = "Canvas/Popups/Confirm/Box/Cancel";
constexpr const char* notice = "Canvas/Popups/Warning";

inline OfflinePopup& Offline(const GameFixture& game) { return *game.Get<OfflinePopup>("Canvas/Popups/Offline"); }
inline GetFreeCoin& FreeCoin(const GameFixture& game) { return *game.Get<GetFreeCoin>("Canvas/Popups/Shop"); }
using ::Shown;
// Plays `seconds` with the local clock moving frame by frame, as a player's does, so that
// every one-second check sees the time it runs at.
inline void Play(GameFixture& game, double seconds) {
    double end = Time::time + seconds;
    game.RunUntil([&] { return Time::time >= end; }, seconds + 1);
}
// Lets every coin of the payouts under way land.
inline void LandCoins(GameFixture& game) { game.RunSeconds(3); }
// Watches the rewarded video on screen to its end.
inline void WatchToTheEnd(EconomyGame& g) {
    ASSERT_NE(g.game->Find(ScenePaths::houseAd), nullptr) << "no video is playing";
    g.game->RunUntil([&] { return g.game->Find(ScenePaths::houseAd) == nullptr; }, 30);
}

}  // namespace RewardsGame
