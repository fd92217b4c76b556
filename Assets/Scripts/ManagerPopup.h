#pragma once
// The manager panel of one station: its own manager on top, every manager of its kind
// waiting in the roster below (newest first), hiring for cash or for a video, assigning,
// unassigning, activating and selling. It works on the roster of the saved game itself.
#include <list>
#include <string>
#include <vector>

#include "Assets/Scripts/GameTypes.h"
#include "Assets/Scripts/ManagerProfile.h"
#include "platform/Singleton.h"

class ElevatorController;
class GameObject;
class Image;
class KitchenController;
class Label;
class ManagerController;
class RestaurantController;
class SellManagerPopup;
template <class T> class MethodBinder;

class ManagerPopup : public Singleton<ManagerPopup> {
public:
    std::string enableSprite = "button_green";   // the cash-hire control's two looks
    std::string disableSprite = "button_grey";
    Label* managerPriceText = nullptr;           // price of the next cash hire
    Image* hireManagerButton = nullptr;          // the cash-hire control
    GameObject* targetPopup = nullptr;           // the panel
    GameObject* managerItem = nullptr;           // the row template
    GameObject* hireSpecialButton = nullptr;     // hire for a video; there once step 6 is done
    GameObject* assignContent = nullptr;         // the station's own manager
    GameObject* unassignContent = nullptr;       // the roster's waiting managers (scrolled)
    SellManagerPopup* sellManager = nullptr;
    GameObject* tutorial_6 = nullptr;            // points at the cash-hire control
    Label* stationLabel = nullptr;               // beside the title: which station this is
    std::string floorPrefix = "Floor ";          // a kitchen's: before its floor's number
    std::string elevatorName = "Elevator";
    std::string restaurantName = "Restaurant";
    GameObject* freeHireHint = nullptr;          // right after step 6: the video hire, pointed at and told
    int targetRestaurant = 0;
    // The station shown: exactly one while the panel is open.
    KitchenController* kitchen = nullptr;
    ElevatorController* elevator = nullptr;
    RestaurantController* restaurant = nullptr;
    std::list<ManagerProfile>* profile = nullptr;   // the roster: the saved restaurant's own list
    std::vector<GameObject*> profileItem;           // every row ever made; reused

    // Opened from a station's manager control; closed by the panel's close control.
    void Show(KitchenController* station);
    void Show(ElevatorController* station);
    void Show(RestaurantController* station);
    void Close();

    // The two hire controls: false hires for cash, true for a rewarded video.
    void HireManager(bool value);
    void HireManagerApply(bool noJunior);
    void GetRWHireManager();

    // Called by the rows. `tag` is the row's object.
    void Assign(ManagerProfile* targetProfile);
    void Unassign(ManagerProfile* targetProfile);
    void SellConfirm(ManagerProfile* targetProfile, GameObject* tag);
    void CreateProfileItem(GameObject* parent, ManagerProfile* shown);

    void OnCashChange(double cash);

    void Start() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<ManagerPopup>& methods);
    void Bind(FieldBinder& binder) override;

private:
    // The station shown: its slot, its kind and that kind's hire counter.
    ManagerController* Slot() const;
    Location Kind() const;
    int* Counter() const;
    bool HasStation() const { return kitchen || elevator || restaurant; }

    void Open();
    // CreateProfileItem without scrolling the list back; Show places many rows, then scrolls once.
    void PlaceRow(GameObject* parent, ManagerProfile* shown);
    void ScrollBack();
    void HideRows();
    void HideRowOf(const ManagerProfile* shown, const GameObject* parent);
    void ShowPrice(double cash);
    // A sale: pays `amount` once, takes the manager out of the roster and its row away.
    void Sell(ManagerProfile* sold, GameObject* row, bool fullPrice);
};
