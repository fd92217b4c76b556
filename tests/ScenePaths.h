#pragma once
// Where the game scene keeps what the tests press and read, each path said once. A test
// file brings them in with `using namespace ScenePaths;` (GrowthGame.h does it for its users).
#include <string>

namespace ScenePaths {

// ---- the frame around the world ----
inline const std::string safeArea = "Canvas/SafeArea";
inline const std::string topBar = safeArea + "/TopBar";
inline const std::string cashLabel = topBar + "/Cash";
inline const std::string idleCashLabel = topBar + "/IdleCash";
inline const std::string settingsButton = topBar + "/Settings";
inline const std::string boostBadge = topBar + "/BoostBadge";
inline const std::string progressPercent = safeArea + "/Progress/Percent";
inline const std::string bottomBar = safeArea + "/BottomBar";
inline const std::string shopButton = bottomBar + "/Shop";

// ---- the world: the column of floors and the counter ----
inline const std::string world = safeArea + "/World";
inline const std::string column = world + "/Column";
inline const std::string content = column + "/Content";
inline const std::string elevatorPath = content + "/Elevator";
inline const std::string cabinPath = content + "/Cabin";
inline const std::string restaurantPath = world + "/Restaurant";

// Floor `floor` (from 0), as the column names it (from 1).
inline std::string FloorPath(int floor) { return content + "/Floor" + std::to_string(floor + 1); }

// ---- the barrier slot under the last floor ----
inline const std::string slot = content + "/BarrierSlot";
inline const std::string unlockPanel = slot + "/Unlock";
inline const std::string unlockCash = unlockPanel + "/UnlockCash";
inline const std::string unlockDiamond = unlockPanel + "/UnlockDiamond";
inline const std::string barrierPanel = slot + "/Barrier";
inline const std::string lockedSection = barrierPanel + "/Locked";
inline const std::string startButton = lockedSection + "/Start";
inline const std::string processSection = barrierPanel + "/Process";
inline const std::string remaining = processSection + "/Bar/Remaining";
inline const std::string videoButton = processSection + "/Video";
inline const std::string finishButton = processSection + "/Finish";
inline const std::string openButton = barrierPanel + "/Open";

// ---- popups ----
inline const std::string popups = "Canvas/Popups";
inline const std::string warning = popups + "/Warning";
inline const std::string warningText = warning + "/Text";
inline const std::string confirmBox = popups + "/Confirm";
inline const std::string confirmText = confirmBox + "/Box/Text";
inline const std::string accept = confirmBox + "/Box/Accept";
inline const std::string cancel = confirmBox + "/Box/Cancel";
inline const std::string ratingPopup = popups + "/Rating";
inline const std::string rating = ratingPopup + "/Panel";
inline const std::string kitchenPopup = popups + "/KitchenPopup";
inline const std::string elevatorPopup = popups + "/ElevatorPopup";
inline const std::string restaurantPopup = popups + "/RestaurantPopup";
inline const std::string kitchenWindow = kitchenPopup + "/Panel/Window";
inline const std::string elevatorWindow = elevatorPopup + "/Panel/Window";
inline const std::string restaurantWindow = restaurantPopup + "/Panel/Window";
inline const std::string settingsPanel = popups + "/Settings/Panel";
inline const std::string musicSwitch = settingsPanel + "/Box/Music";
inline const std::string soundSwitch = settingsPanel + "/Box/Sound";
inline const std::string boostPanel = popups + "/BoostPanel";
inline const std::string boostWindow = boostPanel + "/Window";
inline const std::string boostWatch = boostWindow + "/AdBoost/Watch";
inline const std::string boostRunning = boostWindow + "/Running";

// ---- the managers that hold no picture ----
inline const std::string economy = "Managers/Economy";
inline const std::string coinPool = economy + "/CoinItemPool";
inline const std::string jumpCashTemplate = economy + "/Templates/JumpCash";

// ---- over everything ----
inline const std::string houseAd = "Canvas/HouseAd";   // a full-screen house ad's card
inline const std::string flyingCoin = "Canvas/Coin";   // a coin on its way to the cash

}  // namespace ScenePaths
