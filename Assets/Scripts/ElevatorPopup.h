#pragma once
// The elevator upgrade panel: the cabin's load, loading rate and speed, and what a bigger
// level would bring.
#include <string>

#include "Assets/Scripts/UpgradePopup.h"

class ElevatorController;
class Label;
template <class T> class MethodBinder;

class ElevatorPopup : public UpgradePopup<Component> {
public:
    Label* currentTotal = nullptr;             // carried per second
    Label* nextTotal = nullptr;
    Label* currentLoad = nullptr;              // the cabin's capacity
    Label* nextLoad = nullptr;
    Label* currentLoading = nullptr;           // loaded per second
    Label* nextLoading = nullptr;
    Label* currentSpeed = nullptr;             // cabin speed
    Label* nextSpeed = nullptr;
    ElevatorController* elevatorController = nullptr;

    // Opens the panel.
    void Show();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<ElevatorPopup>& methods);

    void Bind(FieldBinder& binder) override;

protected:
    bool HasStation() const override;
    int& Level() const override;
    Location location() const override { return Location::Elevator; }
    int Reduce() const override;
    std::string TitleText() const override { return "Elevator Lv."; }
    void UpgradeStation() override;
    void ShowPresent() override;
    void ShowGains(int level) override;
    void ShowMaxGains() override;
};
