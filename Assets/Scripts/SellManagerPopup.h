#pragma once
// The sell panel: the manager's card with what it cost, and two ways to sell it: at half
// price at once, or at the full price for watching a rewarded video. It holds one pending
// sale from Show until Cancel, so a sale is paid once however often the controls are pressed.
#include <functional>

#include "Assets/Scripts/ManagerProfile.h"
#include "platform/Component.h"

class GameObject;
class Image;
class Label;
template <class T> class MethodBinder;

class SellManagerPopup : public Component {
public:
    std::function<void()> onSellHalf;   // the pending sale, at either price
    std::function<void()> onSellFull;
    Label* price = nullptr;             // the full price
    Label* duration = nullptr;
    Label* effective = nullptr;
    Label* experience = nullptr;
    Image* skillIamge = nullptr;
    Image* avatarImage = nullptr;
    GameObject* popup = nullptr;

    void Show(const ManagerProfile* profile, std::function<void()> sellHalf, std::function<void()> sellFull);
    // Bound to the two sell controls: false at half price, true at the full price for a video.
    void Sell(bool value);
    // The full-price video was watched.
    void GetRWSellManager();
    void Cancel();

    // Joins and leaves the receivers of the full-price sale's video reward.
    void Start() override;
    void OnDestroy() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<SellManagerPopup>& methods);
    void Bind(FieldBinder& binder) override;
};
