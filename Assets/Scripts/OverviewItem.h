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

    void Initialize(ManagerProfile* profile, Location location, double totalExtraction, int level);
    // Bound to the row's activate control; also what "activate all" does to each row.
    void ManagerActivate();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<OverviewItem>& methods);

    void Bind(FieldBinder& binder) override;

private:
    Location location = Location::Kitchen;
    int floor = -1;                      // the kitchen floor the row stands for
};
