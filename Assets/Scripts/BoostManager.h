#pragma once
// The restaurant's income multiplier: the permanent factor, the item boosts from the
// inventory and the video boost. Counts every boost timer down once a second, catches
// them up after time away and drives the boost panel and the main-screen badge.
#include <string>
#include <vector>

#include "Assets/Scripts/Boost.h"
#include "Assets/Scripts/BoostData.h"
#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Restaurant.h"
#include "platform/SingleInstance.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"

template <class T> class MethodBinder;

// The icon that stands for one item multiplier, with the picture's own size (canvas units).
struct SpriteBoost {
    std::string sprite;
    int effective = 0;
    Vec2 size{96, 96};

    template <class V> void Fields(V& v) {
        v("sprite", sprite);
        v("effective", effective);
        v("size", size);
    }
};

class BoostManager : public SingleInstance<BoostManager> {
public:

    bool boosting = false;                     // the countdown loop is running
    int totalRemaining = 0;                    // seconds until the next boost ends
    int totalEffective = 1;                    // the total income multiplier
    BoostData* boostData = nullptr;            // the current restaurant's record
    Configuration* configuration = nullptr;
    Image* boostBorder = nullptr;
    Image* nextBoostFill = nullptr;
    Image* currentBoostFill = nullptr;
    std::vector<Image*> boostItem;             // slot i shows the item boost at index i
    std::vector<SpriteBoost> spriteBoost;
    Label* boostDescription = nullptr;
    Label* inventoryEffective = nullptr;
    Label* mainScreenEffective = nullptr;
    Label* inventoryRemaining = nullptr;
    Label* mainScreenRemaining = nullptr;
    GameObject* boostVFX = nullptr;
    GameObject* targetPopup = nullptr;
    GameObject* enablePanel = nullptr;
    GameObject* disablePanel = nullptr;
    GameObject* boostBadge = nullptr;          // the top-bar control that opens the panel

    // Start-up and catch-up.
    void Initialize();
    void OfflineTimeCalculate();

    // The multiplier, the countdown and the panel.
    void TotalEffectiveCompute();
    void AdBoostPopupDisplay();
    void AddBoostItem(Boost boost);

    // Controls and the video reward.
    void WatchAdBoost();
    void GetRWBoost();
    void ShowPopup(bool value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<BoostManager>& methods);
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Boosting();
    void ShowItemIcons();
    void ShowRemaining(const std::string& text, const std::string& inventoryText);
    void RemoveEndedBoosts();

    Restaurant* restaurant = nullptr;          // whose time stamp measures the absence
    WaitForSeconds oneSecond{1};               // the countdown's step, made once
    CoroutineHandle loop;
};
