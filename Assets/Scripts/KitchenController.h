#pragma once
// One kitchen floor: its chefs cook whole batches and pile them up in the floor's stock,
// which the elevator empties. Without a manager every start command gives each idle chef
// one work cycle; with a manager the chefs keep working by themselves.
#include <vector>

#include "Assets/Scripts/KitchenData.h"
#include "Assets/Scripts/KitchenProperties.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Label.h"

class BoostController;
class ManagerController;
class TransporterController;
template <class T> class MethodBinder;

class KitchenController : public Component {
public:
    Label* cashText = nullptr;                 // the floor's stock
    Label* levelText = nullptr;                // "Level \n" and the level
    Label* floorText = nullptr;                // the floor number the player sees (index + 1)
    std::vector<GameObject*> levelUp;          // three badges: 1, 10 and 50 affordable levels
    GameObject* transporterTemplate = nullptr; // the chef
    GameObject* kitchenGroup = nullptr;        // where chefs are placed
    GameObject* exploitedPoint = nullptr;      // the stove, where chefs cook
    GameObject* gatheringPoint = nullptr;      // where chefs deposit and rest
    BoostController* boostController = nullptr;
    ManagerController* managerController = nullptr;
    GameObject* tutorial_2 = nullptr;
    GameObject* tutorial_5 = nullptr;
    KitchenData* kitchenData = nullptr;        // the saved record itself, set before Initialize
    KitchenProperties kitchenProperties;
    float distance = 0;                        // gathering point to stove, world units
    std::vector<TransporterController*> transporterController;

    // Set-up by the game manager, once the record is set; and after an upgrade.
    void Initialize();
    void Upgrade();

    // Controls: start the chefs, open the upgrade panel, open the manager panel.
    void StartWorking();
    void ShowKitchenProperties();
    void ShowManagerProfile();

    // Signed change of the floor's stock (chefs add batches, the elevator takes).
    void SetCash(double cash);
    void Tutorial_5();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<KitchenController>& methods);

    void Bind(FieldBinder& binder) override;

private:
    void SetTransporter(int count);
    void OnCashChange(double cash);
    void ComputeProperties();
    void ShowLevel();

    // The next level's price as last worked out, for the level and reduction it was worked out
    // for: every floor looks at what it could buy each time the cash changes.
    struct NextLevelPrice {
        const void* process = nullptr;
        int level = 0, reduce = 0, floor = 0;
        double price = 0;
    } nextLevelPrice;
};
