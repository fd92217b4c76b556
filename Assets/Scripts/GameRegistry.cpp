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
#include "platform/SkeletonAnimation.h"

void GameRegistry::RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::RegisterPlatformComponents();

    // Game core
    ComponentRegistry::Register<DataManager>("DataManager");
    ComponentRegistry::Register<GameManager>("GameManager");
    ComponentRegistry::Register<GameProcess>("GameProcess");

    // Animation
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    ComponentRegistry::Register<RandomChef>("RandomChef");
    ComponentRegistry::RegisterOperation<RandomChef, int>("RandomChef.SetSpeed", &RandomChef::SetSpeed);
    ComponentRegistry::Register<TreeScaler>("TreeScaler");

    // Presentation shell
    ComponentRegistry::Register<SoundManager>("SoundManager");
    ComponentRegistry::RegisterOperation("SoundManager.MusicChange", &SoundManager::MusicChange);
    ComponentRegistry::RegisterOperation("SoundManager.SoundChange", &SoundManager::SoundChange);
    ComponentRegistry::Register<SettingPopup>("SettingPopup");
    ComponentRegistry::RegisterOperation("SettingPopup.Show", &SettingPopup::Show);
    ComponentRegistry::Register<PlayerOptions>("PlayerOptions");
    ComponentRegistry::RegisterOperation("PlayerOptions.ChangeNotation", &PlayerOptions::ChangeNotation);
    ComponentRegistry::RegisterOperation("PlayerOptions.ChangeTextSize", &PlayerOptions::ChangeTextSize);
    ComponentRegistry::RegisterOperation("PlayerOptions.ChangeBatterySaver", &PlayerOptions::ChangeBatterySaver);
    ComponentRegistry::Register<Statistics>("Statistics");
    ComponentRegistry::Register<SaveCodeController>("SaveCodeController");
    ComponentRegistry::RegisterOperation("SaveCodeController.Export", &SaveCodeController::Export);
    ComponentRegistry::RegisterOperation("SaveCodeController.Import", &SaveCodeController::Import);
    ComponentRegistry::Register<Notification>("Notification");
    ComponentRegistry::RegisterOperation("Notification.Warning", &Notification::Warning);
    ComponentRegistry::RegisterOperation("Notification.Apply", &Notification::Apply);
    ComponentRegistry::RegisterOperation("Notification.Cancel", &Notification::Cancel);
    ComponentRegistry::Register<WarningFade>("WarningFade");
    ComponentRegistry::Register<SaveNotice>("SaveNotice");
    ComponentRegistry::Register<Loading>("Loading");
    ComponentRegistry::Register<Rating>("Rating");
    ComponentRegistry::RegisterOperation("Rating.Show", &Rating::Show);
    ComponentRegistry::RegisterOperation("Rating.Rate", &Rating::Rate);
    ComponentRegistry::RegisterOperation("Rating.Close", &Rating::Close);
    ComponentRegistry::Register<SafeAreaAdjuster>("SafeAreaAdjuster");
    ComponentRegistry::Register<ScreenshotHandler>("ScreenshotHandler");

    // Production line
    ComponentRegistry::Register<BoostController>("BoostController");
    ComponentRegistry::Register<ManagerController>("ManagerController");
    ComponentRegistry::RegisterOperation("ManagerController.ManagerActivate", &ManagerController::ManagerActivate);
    ComponentRegistry::Register<KitchenController>("KitchenController");
    ComponentRegistry::RegisterOperation("KitchenController.StartWorking", &KitchenController::StartWorking);
    ComponentRegistry::RegisterOperation("KitchenController.ShowKitchenProperties", &KitchenController::ShowKitchenProperties);
    ComponentRegistry::RegisterOperation("KitchenController.ShowManagerProfile", &KitchenController::ShowManagerProfile);
    ComponentRegistry::Register<TransporterController>("TransporterController");
    ComponentRegistry::Register<ElevatorController>("ElevatorController");
    ComponentRegistry::RegisterOperation("ElevatorController.StartTransport", &ElevatorController::StartTransport);
    ComponentRegistry::RegisterOperation("ElevatorController.ShowElevatorProperties", &ElevatorController::ShowElevatorProperties);
    ComponentRegistry::RegisterOperation("ElevatorController.ShowManagerProfile", &ElevatorController::ShowManagerProfile);
    ComponentRegistry::Register<RestaurantController>("RestaurantController");
    ComponentRegistry::RegisterOperation("RestaurantController.StartTransport", &RestaurantController::StartTransport);
    ComponentRegistry::RegisterOperation("RestaurantController.ShowRestaurantProperties", &RestaurantController::ShowRestaurantProperties);
    ComponentRegistry::RegisterOperation("RestaurantController.ShowManagerProfile", &RestaurantController::ShowManagerProfile);
    ComponentRegistry::Register<WaiterController>("WaiterController");

    // Managers
    ComponentRegistry::Register<ManagerPopup>("ManagerPopup");
    ComponentRegistry::RegisterOperation<ManagerPopup, bool>("ManagerPopup.HireManager", &ManagerPopup::HireManager);
    ComponentRegistry::RegisterOperation<ManagerPopup>("ManagerPopup.Close", &ManagerPopup::Close);
    ComponentRegistry::Register<ManagerItem>("ManagerItem");
    ComponentRegistry::RegisterOperation("ManagerItem.Assign", &ManagerItem::Assign);
    ComponentRegistry::RegisterOperation("ManagerItem.Unassign", &ManagerItem::Unassign);
    ComponentRegistry::RegisterOperation("ManagerItem.Sell", &ManagerItem::Sell);
    ComponentRegistry::RegisterOperation("ManagerItem.Activate", &ManagerItem::Activate);
    ComponentRegistry::Register<SellManagerPopup>("SellManagerPopup");
    ComponentRegistry::RegisterOperation<SellManagerPopup, bool>("SellManagerPopup.Sell", &SellManagerPopup::Sell);
    ComponentRegistry::RegisterOperation("SellManagerPopup.Cancel", &SellManagerPopup::Cancel);
    ComponentRegistry::Register<OverviewPopup>("OverviewPopup");
    ComponentRegistry::RegisterOperation<OverviewPopup>("OverviewPopup.Show", &OverviewPopup::Show);
    ComponentRegistry::RegisterOperation<OverviewPopup>("OverviewPopup.Close", &OverviewPopup::Close);
    ComponentRegistry::RegisterOperation<OverviewPopup>("OverviewPopup.ActiveAllManager", &OverviewPopup::ActiveAllManager);
    ComponentRegistry::Register<OverviewItem>("OverviewItem");
    ComponentRegistry::RegisterOperation("OverviewItem.ManagerActivate", &OverviewItem::ManagerActivate);

    // Economy and ads
    ComponentRegistry::Register<BoostManager>("BoostManager");
    ComponentRegistry::RegisterOperation("BoostManager.WatchAdBoost", &BoostManager::WatchAdBoost);
    ComponentRegistry::RegisterOperation("BoostManager.ShowPopup", &BoostManager::ShowPopup);
    ComponentRegistry::Register<AdsControl>("AdsControl");
    ComponentRegistry::RegisterOperation("AdsControl.RequestAndLoadRewardedAd", &AdsControl::RequestAndLoadRewardedAd);
    ComponentRegistry::RegisterOperation("AdsControl.RequestBannerAd", &AdsControl::RequestBannerAd);
    ComponentRegistry::RegisterOperation("AdsControl.ShowBannerAd", &AdsControl::ShowBannerAd);
    ComponentRegistry::RegisterOperation("AdsControl.HideBannerAd", &AdsControl::HideBannerAd);
    ComponentRegistry::RegisterOperation("AdsControl.DestroyBannerAd", &AdsControl::DestroyBannerAd);
    ComponentRegistry::RegisterOperation("AdsControl.RequestAndLoadInterstitialAd", &AdsControl::RequestAndLoadInterstitialAd);
    ComponentRegistry::RegisterOperation("AdsControl.ShowInterstitialAd", &AdsControl::ShowInterstitialAd);
    ComponentRegistry::RegisterOperation("AdsControl.DestroyInterstitialAd", &AdsControl::DestroyInterstitialAd);
    ComponentRegistry::RegisterOperation("AdsControl.ShowInterstitalMediation", &AdsControl::ShowInterstitalMediation);
    ComponentRegistry::RegisterOperation("AdsControl.RequestAndLoadRewardedInterstitialAd", &AdsControl::RequestAndLoadRewardedInterstitialAd);
    ComponentRegistry::RegisterOperation("AdsControl.ShowRewardedInterstitialAd", &AdsControl::ShowRewardedInterstitialAd);
    ComponentRegistry::Register<BannerSpace>("BannerSpace");
    ComponentRegistry::Register<ObjectPool>("ObjectPool");
    ComponentRegistry::Register<JumpCash>("JumpCash");
    ComponentRegistry::Register<CoinItem>("CoinItem");
    ComponentRegistry::Register<CoinItemPool>("CoinItemPool");

    // Growing the restaurant
    ComponentRegistry::Register<BarrierController>("BarrierController");
    ComponentRegistry::RegisterOperation("BarrierController.UnlockKitchenWithCoin", &BarrierController::UnlockKitchenWithCoin);
    ComponentRegistry::RegisterOperation("BarrierController.UnlockKitchenWithDiamond", &BarrierController::UnlockKitchenWithDiamond);
    ComponentRegistry::RegisterOperation("BarrierController.StartProcess", &BarrierController::StartProcess);
    ComponentRegistry::RegisterOperation("BarrierController.ReduceProcess", &BarrierController::ReduceProcess);
    ComponentRegistry::RegisterOperation("BarrierController.UnlockBarrierWithDiamond", &BarrierController::UnlockBarrierWithDiamond);
    ComponentRegistry::RegisterOperation("BarrierController.UnlockBarrierFinal", &BarrierController::UnlockBarrierFinal);
    ComponentRegistry::Register<KitchenPopup>("KitchenPopup");
    ComponentRegistry::RegisterOperation<KitchenPopup, int>("KitchenPopup.SelectUpgradeStep", &KitchenPopup::SelectUpgradeStep);
    ComponentRegistry::RegisterOperation<KitchenPopup>("KitchenPopup.Upgrade", &KitchenPopup::Upgrade);
    ComponentRegistry::RegisterOperation<KitchenPopup>("KitchenPopup.Close", &KitchenPopup::Close);
    ComponentRegistry::Register<ElevatorPopup>("ElevatorPopup");
    ComponentRegistry::RegisterOperation<ElevatorPopup>("ElevatorPopup.Show", &ElevatorPopup::Show);
    ComponentRegistry::RegisterOperation<ElevatorPopup, int>("ElevatorPopup.SelectUpgradeStep", &ElevatorPopup::SelectUpgradeStep);
    ComponentRegistry::RegisterOperation<ElevatorPopup>("ElevatorPopup.Upgrade", &ElevatorPopup::Upgrade);
    ComponentRegistry::RegisterOperation<ElevatorPopup>("ElevatorPopup.Close", &ElevatorPopup::Close);
    ComponentRegistry::Register<RestaurantPopup>("RestaurantPopup");
    ComponentRegistry::RegisterOperation<RestaurantPopup>("RestaurantPopup.Show", &RestaurantPopup::Show);
    ComponentRegistry::RegisterOperation<RestaurantPopup, int>("RestaurantPopup.SelectUpgradeStep", &RestaurantPopup::SelectUpgradeStep);
    ComponentRegistry::RegisterOperation<RestaurantPopup>("RestaurantPopup.Upgrade", &RestaurantPopup::Upgrade);
    ComponentRegistry::RegisterOperation<RestaurantPopup>("RestaurantPopup.Close", &RestaurantPopup::Close);

    // Rewards and the shop
    ComponentRegistry::Register<OfflinePopup>("OfflinePopup");
    ComponentRegistry::RegisterOperation<OfflinePopup, int>("OfflinePopup.Close", &OfflinePopup::Close);
    ComponentRegistry::RegisterOperation<OfflinePopup>("OfflinePopup.DoubleReward", &OfflinePopup::DoubleReward);
    ComponentRegistry::Register<Inventory>("Inventory");
    ComponentRegistry::RegisterOperation<Inventory, bool>("Inventory.Show", &Inventory::Show);
    ComponentRegistry::Register<InventoryItem>("InventoryItem");
    ComponentRegistry::RegisterOperation<InventoryItem>("InventoryItem.Use", &InventoryItem::Use);
    ComponentRegistry::Register<ShopManager>("ShopManager");
    ComponentRegistry::RegisterOperation<ShopManager, int>("ShopManager.BuyCoin", &ShopManager::BuyCoin);
    ComponentRegistry::RegisterOperation<ShopManager, int>("ShopManager.BuyBoost", &ShopManager::BuyBoost);
    ComponentRegistry::RegisterOperation<ShopManager, bool>("ShopManager.ShowPopup", &ShopManager::ShowPopup);
    ComponentRegistry::RegisterOperation<ShopManager, std::string>("ShopManager.MoveToBoth", &ShopManager::MoveToBoth);
    ComponentRegistry::Register<GetFreeCoin>("GetFreeCoin");
    ComponentRegistry::RegisterOperation<GetFreeCoin>("GetFreeCoin.GetFreeCash", &GetFreeCoin::GetFreeCash);
    ComponentRegistry::RegisterOperation<GetFreeCoin>("GetFreeCoin.WatchAdsFreeCash", &GetFreeCoin::WatchAdsFreeCash);
}
