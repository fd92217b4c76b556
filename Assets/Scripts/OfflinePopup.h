#pragma once
// The restaurant's earnings while the player was away: computed at start and on every return
// from the background from the time since the last save, offered in a popup and paid through
// the flying coins, as they are or doubled after a rewarded video.
#include "Assets/Scripts/Configuration.h"
#include "platform/Component.h"

class CoinItemPool;
class GameObject;
class Label;
template <class T> class MethodBinder;

class OfflinePopup : public Component {
public:
    Label* offlineCash = nullptr;        // the earnings
    Label* rewardedCash = nullptr;       // the earnings doubled, offered for a video
    GameObject* popup = nullptr;
    Configuration* config = nullptr;
    CoinItemPool* coinItemPool = nullptr;
    GameObject* targetCoinLabel = nullptr;   // where the coins fly to
    double offlineCashGain = 0;          // waiting to be collected; never saved
    Label* offlineTime = nullptr;        // how long the player was away
    Label* incomeRate = nullptr;         // the idle income per second that was paid

    // Computes the earnings of the absence and opens the popup when there are any.
    void Show();
    // Pays the waiting earnings `factor` times over and closes the popup.
    void Close(int factor);
    // The video button, and its reward.
    void DoubleReward();
    void GetRWDoubleCoin();

    // Runs after the game manager's start-up and the boosts' catch-up: a boost that ran out
    // while the player was away multiplies only the time it really ran (here: none of it).
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<OfflinePopup>& methods);
    void Bind(FieldBinder& binder) override;
};
