#pragma once
// How the restaurant grows downwards. Below the lowest floor stands either the unlock panel,
// which sells the next floor for cash (or, once the restaurant has idle income, for
// diamonds), or every few floors a barrier: pay its fee to start a timer, wait it out,
// shorten it with videos or finish it with diamonds, then open it. At the last floor
// neither shows.
#include <string>

#include "Assets/Scripts/BarrierData.h"
#include "Assets/Scripts/Configuration.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"

class GameObject;
class Image;
class Label;
class Rating;
template <class T> class MethodBinder;

class BarrierController : public Component {
public:
    // The two panels and the faces of their price buttons.
    struct General {
        GameObject* barrierEnabled = nullptr;     // the unlock panel
        GameObject* barrierDisable = nullptr;     // the barrier panel
        std::string buttonEnableSprite = "button_green";
        std::string buttonDisableSprite = "button_grey";
    };
    // The unlock panel.
    struct Enable {
        Image* unlockCashButton = nullptr;
        Label* kitchenPriceCashText = nullptr;
        Label* kitchenPriceDiamondText = nullptr;
        GameObject* unlockButtonDiamond = nullptr;
    };
    // The barrier panel's locked section: the fee that starts the timer.
    struct Locked {
        Label* processTimeText = nullptr;
        Label* barrierPriceText = nullptr;
        Image* unlockButtonImage = nullptr;
        GameObject* lockedContent = nullptr;
    };
    // The barrier panel's running section: the timer, the video and the diamond finish.
    struct Process {
        Label* diamondText = nullptr;
        Label* remainingText = nullptr;
        Label* reduceTimeText = nullptr;
        Image* processFillBar = nullptr;
        GameObject* processContent = nullptr;
        Image* finishButtonImage = nullptr;   // the diamond finish, greyed while unaffordable
    };

    bool processRunning = false;               // the countdown loop runs
    int targetRestaurant = 0;
    CoroutineHandle processing;                // the running countdown loop
    WaitForSeconds waiting{1};                 // the countdown's one-second step, made once
    BarrierData* barrierData = nullptr;        // the current restaurant's own record
    General general;
    Enable enable;
    Locked locked;
    Process process;
    Rating* rating = nullptr;
    GameObject* unlocked = nullptr;            // the opened section: a button that opens the barrier
    Configuration* config = nullptr;
    GameObject* tutorial_1 = nullptr;

    // The cues of the restaurant growing: a floor bought, a barrier opened.
    static constexpr const char* newFloorCue = "NewFloor";
    static constexpr const char* openedCue = "BarrierOpen";

    // Start-up, after the production line and the managers; choosing and filling the panel.
    void Initialize();
    void Refresh();

    // The unlock panel's buttons.
    void UnlockKitchenWithCoin();
    void UnlockKitchenWithDiamond();

    // The barrier: pay the fee, shorten the timer by video, finish it with diamonds, open it.
    void StartProcess();
    void ReduceProcess();
    void GetRWBarrier();
    void UnlockBarrierWithDiamond();
    void ProcessDone();
    void UnlockBarrierFinal();

    // The game manager's events: the player's cash total and the idle income per second.
    void OnCashChange(double cash);
    void OnIdleCashChange(double idleCash);

    // The countdown, and taking the time away off it.
    Coroutine Processing();
    void OfflineTimeCalculate();

    // Joins and leaves the receivers of the barrier's video rewards.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<BarrierController>& methods);
    void Bind(FieldBinder& binder) override;

private:
    int FloorCount() const;
    bool InRange() const;
    bool UnlockShowing() const;
    bool BarrierShowing() const;
    // The barrier table's entry for the barrier at the current floor count; none past the table.
    const Configuration::Barrier* Entry() const;

    // Prices.
    double FloorPriceCash() const;
    int FloorPriceDiamond(double idleCash) const;
    double BarrierFee() const;
    int FinishPriceDiamond() const;

    void ShowUnlockPanel();
    void ShowDiamondPrice(double idleCash);
    void ShowBarrierPanel();
    void SetFace(Image* face, bool affordable) const;
    // A diamond price the player cannot pay greys its button, which still takes the press
    // that says why ("Not Enough Diamond").
    void SetDiamondFace(Image* face, std::string& authored, int price);
    void ShowFinishPrice();
    void StopProcessing();
    // The new floor's cue and its celebration (the last floor is the one just bought).
    void CelebrateNewFloor();

    bool initialized = false;
    std::string finishSprite, unlockDiamondSprite;   // the diamond buttons' own faces
};
