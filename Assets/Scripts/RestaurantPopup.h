#pragma once
// The restaurant upgrade panel: the waiters, what each carries, their loading rate and
// walking speed, and what a bigger level would bring.
#include <string>

#include "Assets/Scripts/UpgradePopup.h"

class Label;
class RestaurantController;
template <class T> class MethodBinder;

class RestaurantPopup : public UpgradePopup<Component> {
public:
    Label* currentTotal = nullptr;             // served per second
    Label* nextTotal = nullptr;
    Label* currentWaiter = nullptr;            // number of waiters
    Label* nextWaiter = nullptr;
    Label* currentLoadPerWaiter = nullptr;     // what one waiter carries
    Label* nextLoadPerWaiter = nullptr;
    Label* currentLoading = nullptr;           // taken and handed in per second
    Label* nextLoading = nullptr;
    Label* currentSpeed = nullptr;             // walking speed
    Label* nextSpeed = nullptr;
    RestaurantController* restaurantController = nullptr;

    // Opens the panel.
    void Show();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<RestaurantPopup>& methods);

    void Bind(FieldBinder& binder) override;

protected:
    bool HasStation() const override;
    int& Level() const override;
    Location location() const override { return Location::Restaurant; }
    int Reduce() const override;
    std::string TitleText() const override { return "Restaurant Lv."; }
    void UpgradeStation() override;
    void ShowPresent() override;
    void ShowGains(int level) override;
    void ShowMaxGains() override;
};
