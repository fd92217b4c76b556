#pragma once
// One manager in the manager panel: its avatar, grade, skill and what the skill does, with
// the controls of an assigned manager (unassign, activate) or of one waiting in the roster
// (assign, sell). Also the texts a manager's card shows wherever it appears.
#include <string>

#include "Assets/Scripts/ManagerProfile.h"
#include "platform/Component.h"

class Button;
class GameObject;
class Image;
class Label;
template <class T> class MethodBinder;

class ManagerItem : public Component {
public:
    ManagerItem() { wantsUpdate = true; }

    ManagerProfile* profile = nullptr;      // the roster entry shown; none while the row is unused
    GameObject* assignedLayout = nullptr;   // shown for the station's own manager
    GameObject* unassignLayout = nullptr;   // shown for a manager waiting in the roster
    Image* skillImage = nullptr;
    Image* avatarImage = nullptr;
    Label* durationText = nullptr;
    Label* effectiveText = nullptr;
    Label* experienceText = nullptr;

    void Initialize(ManagerProfile* profile);

    // Bound to the row's controls.
    void Assign();
    void Unassign();
    void Sell();
    void Activate();

    // The grade's name in its colours, "Duration: " and the skill's length, and the effect
    // ("x2 Walking Speed", "-20% Upgrade Cost"), worded alike on the rows here, the sell
    // panel and the overview.
    static void ShowExperience(Label* label, Experience experience);
    static std::string DurationText(const ManagerProfile& profile);
    static std::string EffectText(const ManagerProfile& profile);
    static const char* ExperienceName(Experience experience);
    static const char* LocationName(Location location);

    // An assigned row follows its manager's phase while it is shown: the skill icon and the
    // activate control light up when the skill is ready again.
    void Update() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<ManagerItem>& methods);
    void Bind(FieldBinder& binder) override;

    // The control under `layout` bound to `call` (null when there is none).
    static Button* ControlOf(GameObject* layout, const char* call);

private:
    void ShowReady(bool ready);
    int shownReady = -1;                    // the look shown: -1 none yet, 0 waiting, 1 ready
};
