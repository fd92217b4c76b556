#pragma once
// The restaurant counter: waiters fetch loads from the elevator's stock and hand them in,
// and every hand-in is credited to the player times the income multiplier, with a cash pop
// over the counter. Without a manager each start command gives every idle waiter one work
// cycle; with a manager the waiters keep working by themselves.
#include <vector>

#include "Assets/Scripts/RestaurantData.h"
#include "Assets/Scripts/RestaurantProperties.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Label.h"

class BoostController;
class BoostManager;
class ElevatorController;
class GameManager;
class ManagerController;
class RestaurantPopup;
class WaiterController;
template <class T> class MethodBinder;

class RestaurantController : public Component {
public:
    Label* levelText = nullptr;                // "Level \n" and the level
    std::vector<GameObject*> levelUp;          // three badges: 1, 10 and 50 affordable levels
    GameObject* waiterTemplate = nullptr;
    GameObject* jumpCashTemplate = nullptr;    // the cash pop
    GameObject* gatheringPoint = nullptr;      // the counter, where waiters hand in and rest
    GameObject* exploitedPoint = nullptr;      // the pick-up point beside the elevator
    GameObject* restaurantGroup = nullptr;     // where waiters are placed
    GameObject* jumpCashPosition = nullptr;    // where cash pops appear
    std::vector<GameObject*> jumpCashSlots;    // spots clear of every control, taken in turn
    GameManager* gameManager = nullptr;
    BoostManager* boostManager = nullptr;
    BoostController* boostController = nullptr;
    ManagerController* managerController = nullptr;
    ElevatorController* elevatorController = nullptr;
    RestaurantPopup* restaurantPopup = nullptr;
    GameObject* tutorial_4 = nullptr;
    RestaurantData* restaurantData = nullptr;  // the saved record itself
    RestaurantProperties restaurantProperties;
    std::vector<WaiterController*> waiterController;

    // Set-up by the game manager; and after an upgrade.
    void Initialize();
    void Upgrade();

    // Controls: start the waiters, open the upgrade panel, open the manager panel.
    void StartTransport();
    void ShowRestaurantProperties();
    void ShowManagerProfile();

    // A waiter hands `cash` in: the player is credited it times the income multiplier.
    void SetCash(double cash);
    // The walk between the counter and the pick-up point (0 while either is missing).
    float WalkDistance() const;

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<RestaurantController>& methods);

    void Bind(FieldBinder& binder) override;

private:
    void SetWaiter(int count);
    void OnCashChange(double cash);
    void ComputeProperties();
    void ShowLevel();
    int IncomeMultiplier() const;

    unsigned popCount = 0;   // cash pops shown so far; each one stands a little apart
    std::vector<GameObject*> slotPops;   // the pop last shown at each slot
};
