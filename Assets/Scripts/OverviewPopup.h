#pragma once
// The managers overview: every station of the restaurant, the elevator and the counter
// first and then the kitchen floors from the first, with its level, its manager and its
// output; the kitchens' combined output; and activating every ready manager at once.
#include <string>
#include <vector>

#include "platform/Singleton.h"

class ElevatorController;
class GameObject;
class Image;
class KitchenController;
class Label;
class OverviewItem;
class RestaurantController;
template <class T> class MethodBinder;

class OverviewPopup : public Singleton<OverviewPopup> {
public:
    std::vector<KitchenController*> kitchen;    // the game's floors, taken at each Show
    std::vector<OverviewItem*> overviewItem;    // the rows of this showing
    std::string enableSprite = "button_green";  // the activate-all control's two looks
    std::string disableSprite = "button_grey";
    Image* activateButton = nullptr;
    Label* totalExtractionText = nullptr;
    GameObject* overviewContent = nullptr;
    GameObject* overviewPopup = nullptr;
    GameObject* overviewItemTemplate = nullptr;
    ElevatorController* elevator = nullptr;
    RestaurantController* restaurant = nullptr;

    // Bound to the bottom bar's control, the close control and the activate-all control.
    void Show();
    void Close();
    void ActiveAllManager();

    void Start() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<OverviewPopup>& methods);
    void Bind(FieldBinder& binder) override;

private:
    OverviewItem* AddRow(const std::string& name);
};
