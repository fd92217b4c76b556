#pragma once
// One station in the managers overview: its name and level and, when it has a manager, the
// manager's grade, skill and effect with the station's output per second.
#include "Assets/Scripts/ManagerProfile.h"
#include "platform/Component.h"

class GameObject;
class Image;
class Label;
template <class T> class MethodBinder;

class OverviewItem : public Component {
public:
    ManagerProfile* profile = nullptr;   // the station slot's manager; none for an empty slot
    Label* title = nullptr;
    Label* duration = nullptr;
    Label* effective = nullptr;
    Label* experience = nullptr;
    Label* performance = nullptr;
    Image* skillImage = nullptr;
    Image* avatarImage = nullptr;
    GameObject* assignLayout = nullptr;
    GameObject* unassignLayout = nullptr;
    GameObject* floorBadge = nullptr;    // a kitchen row's floor number, as on the floor itself
    Label* floorNumber = nullptr;

    void Initialize(ManagerProfile* profile, Location location, double totalExtraction, int level);
    // Bound to the row's activate control; also what "activate all" does to each row.
    void ManagerActivate();
    // A kitchen row's floor (from 0): its badge shows, and the title makes room for it.
    void ShowFloor(int floor);
    // Bound to an empty row: that station's manager panel opens in place of the overview.
    void OpenManagerPanel();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<OverviewItem>& methods);

    void Bind(FieldBinder& binder) override;

private:
    Location location = Location::Kitchen;
    int floor = -1;                      // the kitchen floor the row stands for
    float titleX = 0;                    // the title's authored place, before any badge
    bool titlePlaced = false;
};
