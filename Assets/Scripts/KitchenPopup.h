#pragma once
// The kitchen upgrade panel, one for every floor: it opens for the floor whose level button
// was pressed and shows that floor's chefs, batch, cooking rate and walking speed.
#include <string>

#include "Assets/Scripts/UpgradePopup.h"

class KitchenController;
class Label;
template <class T> class MethodBinder;

class KitchenPopup : public UpgradePopup<Singleton<KitchenPopup>> {
public:
    Label* currentTotal = nullptr;             // output per second
    Label* nextTotal = nullptr;
    Label* currentTransporter = nullptr;       // number of chefs
    Label* nextTransporter = nullptr;
    Label* currentCapacity = nullptr;          // one chef's batch
    Label* nextCapacity = nullptr;
    Label* currentWorking = nullptr;           // cooking rate per second
    Label* nextWorking = nullptr;
    Label* currentSpeed = nullptr;             // walking speed
    Label* nextSpeed = nullptr;
    KitchenController* kitchenController = nullptr;   // the floor shown; none while closed
    Label* floorLabel = nullptr;               // beside the title: which floor this is
    std::string floorPrefix = "Floor ";        // before the floor's number

    // Opens the panel for `kitchenController`'s floor.
    void Show(KitchenController* kitchenController);
    // Hides the panel and forgets the floor.
    void Close() override;

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<KitchenPopup>& methods);

    void Bind(FieldBinder& binder) override;

protected:
    bool HasStation() const override;
    int& Level() const override;
    Location location() const override { return Location::Kitchen; }
    int Floor() const override;
    int Reduce() const override;
    std::string TitleText() const override { return "Kitchen Lv."; }
    void UpgradeStation() override;
    void ShowPresent() override;
    void ShowGains(int level) override;
    void ShowMaxGains() override;
};
