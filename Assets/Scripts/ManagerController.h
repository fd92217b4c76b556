#pragma once
// The manager slot of one station: shows whether the station has a manager, runs the
// manager's skill (boosting, then cooling down) and starts the station's own work loop
// when a manager is put in. The slot keeps nothing of its own: the manager's phase lives
// in its saved profile, so a restart catches the phase up from the clock.
#include <functional>

#include "Assets/Scripts/ManagerProfile.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"

class BoostController;
class SkeletonAnimation;
template <class T> class MethodBinder;

class ManagerController : public Component {
public:
    Label* timeText = nullptr;                 // boost or cooldown countdown; empty otherwise
    Image* skillSprite = nullptr;              // the assigned manager's skill icon
    GameObject* activeButton = nullptr;        // shown only while the skill is Ready
    GameObject* emptyManager = nullptr;        // the empty-slot look
    GameObject* targetManager = nullptr;       // the manager figure
    GameObject* boostEffect = nullptr;         // glow while the skill is active
    BoostController* boostController = nullptr;
    SkeletonAnimation* skeletonGraphic = nullptr;
    ManagerProfile* managerProfile = nullptr;  // the roster's own record, not a copy
    bool hasManager = false;
    std::function<void()> managerAssign;       // the station's start operation
    CoroutineHandle cooldown;
    CoroutineHandle boosting;

    // Putting a manager in and taking it out; the caller sets managerProfile first.
    void ManagerAssign();
    void ManagerUnassign();
    // Puts `profile` in the slot. A manager already there is taken out first, so its skill
    // leaves the station, and is marked unassigned; it is returned (null when the slot was
    // empty or held `profile` already).
    ManagerProfile* AssignProfile(ManagerProfile* profile);

    // The skill: the activate control, and writing its multiplier into the station.
    void ManagerActivate();
    void ActiveSkill();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<ManagerController>& methods);

    void Bind(FieldBinder& binder) override;

private:
    Coroutine Boosting();
    Coroutine Cooldown();
    void StartBoosting();
    void StartCooldown();
    void StopLoops();
    void RaiseCashChange();

    WaitForSeconds oneSecond{1.0};             // shared by every step of both loops
};
