#pragma once
// The centre of the running game: the player's cash and diamonds, the events that tell the
// stations about them, the tutorial progress and the fixed start-up order of the game scene.
#include <vector>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Singleton.h"

class BarrierController;
class BoostManager;
class ManagerController;
struct ManagerProfile;
class KitchenController;
class ElevatorController;
class RestaurantController;

class GameManager : public Singleton<GameManager> {
public:
    Label* idleCashText = nullptr;
    Label* mainScreenCash = nullptr;
    Label* shopScreenCash = nullptr;
    Label* mainScreenDiamond = nullptr;
    Label* shopScreenDiamond = nullptr;
    GameObject* kitchenTemplate = nullptr;
    GameObject* kitchenContent = nullptr;
    BarrierController* barrier = nullptr;
    BoostManager* boostManager = nullptr;
    Configuration* configuration = nullptr;
    Database* database = nullptr;                         // DataManager's, taken at scene start
    std::vector<KitchenController*> kitchenController;    // index = KitchenData.floor
    ElevatorController* elevator = nullptr;
    RestaurantController* restaurant = nullptr;
    Event<double> onCashChange;                           // the player's new cash total
    Event<double> onIdleCashChange;                       // the new idle cash per second

    // Signed changes of the two currencies.
    void SetCash(double cash);
    void SetDiamond(int diamond);

    // Tutorial steps done so far (read through the saved game).
    static bool IsDoneTutorial(int index);
    static void TutorialDone(int index);

    // The current restaurant.
    Restaurant& current() { return database->current(); }

    // Start-up steps that build the production line from the save, in this order.
    void InitKitchen();
    void InitElevator();
    void InitRestaurant();
    void InitManager();

    // The manager slot of a station: the counter's, the elevator's, or the slot of the floor
    // at index `floor` (null when there is no such floor). And the slot that holds `profile`.
    ManagerController* SlotOf(Location location, int floor) const;
    ManagerController* SlotHolding(const ManagerProfile* profile) const;

    // A new floor below the others, at level 1 with an empty stock; the caller charges for it.
    void UnlockKitchen();

    // The idle income: recomputed after upgrades and manager changes, stored, announced, shown.
    void IdleCashCompute();

    void Awake() override;
    void Start() override;
    void Bind(FieldBinder& binder) override;

private:
    KitchenController* AddFloor(KitchenData& record);
    KitchenController* CreateFloor(KitchenData& record);  // the copy, not yet placed nor set up
    void ShowCash();
    void ShowDiamond();
};
