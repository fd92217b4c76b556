#pragma once
// Free diamonds on the shop screen: one free claim a day, renewed at local midnight, and a
// few claims a day for watching a rewarded video, with a cooldown between two of them.
// Every rule is measured from the stamps in the saved record, so time in the background
// or with the game closed counts exactly, and a clock set back never opens a claim early.
#include <string>
#include <vector>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/FreeCoinData.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"

class GameObject;
class Label;
template <class T> class MethodBinder;

class GetFreeCoin : public Component {
public:
    bool cooldown = false;                 // a video claim is cooling down
    CoroutineHandle cooldowing;            // the one-second step that keeps the view current
    std::string currentTime;               // the moment of the last check
    FreeCoinData* freeCoinData = nullptr;  // the saved game's record
    WaitForSeconds oneSecond{1};
    Configuration* config = nullptr;
    Label* watchAdsRemaining = nullptr;    // video claims left today
    Label* watchAdsLabel = nullptr;        // the video button's text: its countdown while cooling
    GameObject* freeCashButton = nullptr;
    GameObject* watchAdsButton = nullptr;
    // Badges: the first shows while any claim is open (on the shop's entrance), the second
    // while the free one is, the third while a video one is.
    std::vector<GameObject*> notification;
    Label* freeCashLabel = nullptr;        // the free button's text
    std::vector<Label*> bonusText;         // the diamonds a claim grants

    // Bound to the free-claim and the video-claim controls; the video's reward.
    void GetFreeCash();
    void WatchAdsFreeCash();
    void GetRWCoin();
    // Applies the claim rules to the record and the view.
    void FreeCashValidate();

    // What the rules allow right now (after FreeCashValidate).
    bool FreeAvailable() const;
    int VideoClaimsLeft() const;
    int CooldownLeft() const;              // seconds until the next video claim; 0 when none
    bool VideoAvailable() const { return VideoClaimsLeft() > 0 && CooldownLeft() == 0; }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<GetFreeCoin>& methods);
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Ticking();
    void Grant();
    int ClaimsToday() const;
    void ShowView();
};
