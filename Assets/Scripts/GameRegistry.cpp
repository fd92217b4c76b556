/*
 * Ties a text name to each of the game's component classes, so that a component can be asked for
 * by name. One guarded function does it all, starting with the platform's own components and going
 * on to the game's, group by group. A new component class needs two additions here: its header
 * among the includes and a Register line in the fitting group. The names are plain strings that
 * the compiler does not compare with the types beside them.
 */
#include "Assets/Scripts/GameRegistry.h"

#include "Assets/ScreenshotHandler.h"
#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/BannerSpace.h"
#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/BoostManager.h"
#include "Assets/Scripts/CoinItem.h"
#include "Assets/Scripts/CoinItemPool.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/ElevatorPopup.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/Inventory.h"
#include "Assets/Scripts/InventoryItem.h"
#include "Assets/Scripts/JumpCash.h"
#include "Assets/Scripts/KitchenPopup.h"
#include "Assets/Scripts/Loading.h"
#include "Assets/Scripts/ManagerItem.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SaveNotice.h"
#include "Assets/Scripts/ObjectPool.h"
#include "Assets/Scripts/OfflinePopup.h"
#include "Assets/Scripts/OverviewItem.h"
#include "Assets/Scripts/OverviewPopup.h"
#include "Assets/Scripts/RandomChef.h"
#include "Assets/Scripts/Rating.h"
#include "Assets/Scripts/RestaurantPopup.h"
#include "Assets/Scripts/PlayerOptions.h"
#include "Assets/Scripts/SafeAreaAdjuster.h"
#include "Assets/Scripts/SaveCodeController.h"
#include "Assets/Scripts/SellManagerPopup.h"
#include "Assets/Scripts/Statistics.h"
#include "Assets/Scripts/SettingPopup.h"
#include "Assets/Scripts/ShopManager.h"
#include "Assets/Scripts/SoundManager.h"
#include "Assets/Scripts/TreeScaler.h"
#include "Assets/Scripts/WarningFade.h"
#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/ComponentRegistry.h"
#include "platform/PlatformComponents.h"
#include "platform/SkeletonAnimation.h"

// May be called more than once: the first call registers everything and later ones return at once.
void GameRegistry::RegisterAll() {
    // Local to the function but kept for the whole run, so every caller shares the same flag.
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from within the registration would return instead
    // of starting it again.
    done = true;
    // The platform's set goes in ahead of the game's own classes.
    PlatformComponents::RegisterAll();

    // Game core
    ComponentRegistry::Register<DataManager>("DataManager");
    // GameManager::Start uses the Instance() of both DataManager and GameProcess without a null
    // check, so a scene that holds this component needs the other two as well.
    ComponentRegistry::Register<GameManager>("GameManager");
    // May arrive without tuning: GameManager::Start hands its own configuration over when this
    // one's is null.
    ComponentRegistry::Register<GameProcess>("GameProcess");

    // Animation
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    ComponentRegistry::Register<RandomChef>("RandomChef");
    ComponentRegistry::Register<TreeScaler>("TreeScaler");

    // Presentation shell
    ComponentRegistry::Register<SoundManager>("SoundManager");
    ComponentRegistry::Register<SettingPopup>("SettingPopup");
    ComponentRegistry::Register<PlayerOptions>("PlayerOptions");
    ComponentRegistry::Register<Statistics>("Statistics");
    ComponentRegistry::Register<SaveCodeController>("SaveCodeController");
    ComponentRegistry::Register<Notification>("Notification");
    ComponentRegistry::Register<WarningFade>("WarningFade");
    ComponentRegistry::Register<SaveNotice>("SaveNotice");
    ComponentRegistry::Register<Loading>("Loading");
    ComponentRegistry::Register<Rating>("Rating");
    ComponentRegistry::Register<SafeAreaAdjuster>("SafeAreaAdjuster");
    // Its header lies in Assets rather than Assets/Scripts, but the registered name carries no
    // path, so the folder makes no difference to it.
    ComponentRegistry::Register<ScreenshotHandler>("ScreenshotHandler");

    // Production line
    ComponentRegistry::Register<BoostController>("BoostController");
    // One type serves all three kinds of station: GameManager::SlotOf returns it for the counter,
    // the elevator and each kitchen floor.
    ComponentRegistry::Register<ManagerController>("ManagerController");
    // GameManager::CreateFloor copies the kitchen template and uses this component of the copy at
    // once, so the template must carry it.
    ComponentRegistry::Register<KitchenController>("KitchenController");
    ComponentRegistry::Register<TransporterController>("TransporterController");
    // Gets its saved record and the list of floors from GameManager::InitElevator, which then
    // calls Initialize; being registered does not make it ready to run.
    ComponentRegistry::Register<ElevatorController>("ElevatorController");
    // Set up in the same way by GameManager::InitRestaurant, but with a saved record only and no
    // list of floors.
    ComponentRegistry::Register<RestaurantController>("RestaurantController");
    ComponentRegistry::Register<WaiterController>("WaiterController");

    // Managers
    ComponentRegistry::Register<ManagerPopup>("ManagerPopup");
    ComponentRegistry::Register<ManagerItem>("ManagerItem");
    ComponentRegistry::Register<SellManagerPopup>("SellManagerPopup");
    ComponentRegistry::Register<OverviewPopup>("OverviewPopup");
    ComponentRegistry::Register<OverviewItem>("OverviewItem");

    // Economy and ads
    ComponentRegistry::Register<BoostManager>("BoostManager");
    ComponentRegistry::Register<AdsControl>("AdsControl");
    ComponentRegistry::Register<BannerSpace>("BannerSpace");
    ComponentRegistry::Register<ObjectPool>("ObjectPool");
    ComponentRegistry::Register<JumpCash>("JumpCash");
    ComponentRegistry::Register<CoinItem>("CoinItem");
    ComponentRegistry::Register<CoinItemPool>("CoinItemPool");

    // Growing the restaurant
    ComponentRegistry::Register<BarrierController>("BarrierController");
    ComponentRegistry::Register<KitchenPopup>("KitchenPopup");
    // The concrete panel is what gets a name; its base, UpgradePopup<Component>, is a template
    // instance and has no entry of its own here. The methods a scene control can call are named
    // separately, in ElevatorPopup::BindMethods.
    ComponentRegistry::Register<ElevatorPopup>("ElevatorPopup");
    ComponentRegistry::Register<RestaurantPopup>("RestaurantPopup");

    // Rewards and the shop
    ComponentRegistry::Register<OfflinePopup>("OfflinePopup");
    ComponentRegistry::Register<Inventory>("Inventory");
    ComponentRegistry::Register<InventoryItem>("InventoryItem");
    ComponentRegistry::Register<ShopManager>("ShopManager");
    ComponentRegistry::Register<GetFreeCoin>("GetFreeCoin");
}
