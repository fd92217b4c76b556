#pragma once
// The elevator: its cabin leaves the top landing, stops at the kitchen floors in order,
// loads what each has until it is full, comes back and unloads into the elevator's stock,
// from which the waiters take. Without a manager one start command gives one trip; with a
// manager each trip starts the next.
#include <vector>

#include "Assets/Scripts/ElevatorData.h"
#include "Assets/Scripts/ElevatorProperties.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"

class BoostController;
class ElevatorPopup;
class KitchenController;
class ManagerController;
template <class T> class MethodBinder;

class ElevatorController : public Component {
public:
    // World units between two floors; the statistics count the shaft as this per floor.
    static constexpr float floorSpacing = 2.0f;
    // The trip the statistics are measured over: every floor, and at least one.
    float ShaftDistance() const;

    Label* cashText = nullptr;                 // the elevator's stock
    Label* cabinText = nullptr;                // what the cabin holds on this trip
    Label* levelText = nullptr;                // "Level \n" and the level
    Image* processFill = nullptr;              // loading or unloading progress, 0 to 1
    GameObject* cabinPoint = nullptr;          // the cabin's home at the top landing
    GameObject* targetCabin = nullptr;         // the cabin itself
    GameObject* productFX = nullptr;           // shown while any waiter loads here
    GameObject* progress = nullptr;            // shown only while loading or unloading
    std::vector<GameObject*> levelUp;          // three badges: 1, 10 and 50 affordable levels
    GameObject* productFill = nullptr;         // the cabin's fill bar; only its height changes
    ElevatorPopup* elevatorPopup = nullptr;
    BoostController* boostController = nullptr;
    ManagerController* managerController = nullptr;
    GameObject* tutorial_3 = nullptr;
    GameObject* tutorial_4 = nullptr;
    ElevatorData* elevatorData = nullptr;      // the saved record itself
    ElevatorProperties elevatorProperties;
    std::vector<KitchenController*>* kitchenController = nullptr;  // the game manager's own list of floors
    int processCount = 0;                      // waiters loading right now
    bool transporting = false;
    float movementSpeed = 0;                   // cabin speed of this trip, world units per second
    float transferDuration = 0;                // seconds of the current loading step
    double cashAfterTransfer = 0;
    double cashBeforeTransfer = 0;
    double totalCashTransport = 0;             // the cabin's load; lives only in memory

    // Set-up by the game manager; and after an upgrade.
    void Initialize();
    void Upgrade();

    // Controls: send the cabin, open the upgrade panel, open the manager panel.
    void StartTransport();
    void ShowElevatorProperties();
    void ShowManagerProfile();

    // Signed change of the elevator's stock (the trip unloads, waiters take).
    void SetCash(double cash);
    // Waiters loading here: +1 when they begin, -1 when they are done.
    void Process(int value);
    void Tutorial_3();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<ElevatorController>& methods);

    void Bind(FieldBinder& binder) override;

private:
    Coroutine Transporting();
    void FillProduct(float value);
    void RefreshTransportData();
    void OnCashChange(double cash);
    void ComputeProperties();
    void ShowLevel();

    // The cabin moves within the column it shares with the floors: heights there compare
    // exactly, so the cabin stops exactly on each floor wherever the column is scrolled.
    Vec3 InShaft(const GameObject& object) const;
    float Reach() const;                       // how far the cabin moves this frame
    // A loading or unloading step: shows the progress while `transferDuration` runs.
    void BeginTransfer(float duration);
    bool TransferRunning();
    float transferElapsed = 0;
};
