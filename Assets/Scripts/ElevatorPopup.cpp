/*
 * Supplies the elevator's side of the shared upgrade panel. The base class is served through these
 * overrides, while the numbers come from the linked ElevatorController and, for a level not yet
 * bought, from GameProcess. The panel keeps no copy of the level or the statistics, so HasStation
 * must hold before the level, the cost reduction or the figures are asked for.
 */
#include "Assets/Scripts/ElevatorPopup.h"

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameProcess.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"

void ElevatorPopup::BindMethods(MethodBinder<ElevatorPopup>& m) {
    // Show is declared by this class; the other three are inherited from UpgradePopup. The quoted
    // names are separate from the method names, so renaming a method does not rename them.
    m("Show", &ElevatorPopup::Show);
    m("SelectUpgradeStep", &ElevatorPopup::SelectUpgradeStep);
    m("Upgrade", &ElevatorPopup::Upgrade);
    m("Close", &ElevatorPopup::Close);
}

void ElevatorPopup::Bind(FieldBinder& b) {
    UpgradePopup::Bind(b);
    b("currentTotal", currentTotal);
    b("nextTotal", nextTotal);
    b("currentLoad", currentLoad);
    b("nextLoad", nextLoad);
    b("currentLoading", currentLoading);
    b("nextLoading", nextLoading);
    b("currentSpeed", currentSpeed);
    b("nextSpeed", nextSpeed);
    b("elevatorController", elevatorController);
}

void ElevatorPopup::Show() { Redraw(); }

// ---- the elevator ----

bool ElevatorPopup::HasStation() const { return elevatorController && elevatorController->elevatorData; }

// A reference into the saved record, not a copy: a write through it changes the saved level
// itself.
int& ElevatorPopup::Level() const { return elevatorController->elevatorData->level; }

// Read afresh on each call; an elevator without a boost controller counts as a reduction of 0.
int ElevatorPopup::Reduce() const {
    return elevatorController->boostController ? elevatorController->boostController->upgradeCostReduced : 0;
}

void ElevatorPopup::UpgradeStation() { elevatorController->Upgrade(); }

// ---- rows ----

void ElevatorPopup::ShowPresent() {
    const ElevatorProperties& now = elevatorController->elevatorProperties;
    ShowValue(currentTotal, now.transportation, Format::PerSecond);
    ShowValue(currentLoad, now.load, Format::Amount);
    ShowValue(currentLoading, now.loadingSpeed, Format::PerSecond);
    ShowValue(currentSpeed, now.movementSpeed, Format::Decimal);
}

// `level` reaches the calculator as an absolute level, not as a number of steps: 15 asks for the
// figures at level 15. The result is a local value, so previewing leaves the controller's
// statistics as they are.
void ElevatorPopup::ShowGains(int level) {
    const ElevatorProperties& now = elevatorController->elevatorProperties;
    // Measured over the same trip as the present figures, so the gain is the level's alone.
    ElevatorProperties after = GameProcess::Instance()->GetElevatorProperties(elevatorController->ShaftDistance(), level);
    ShowGain(nextTotal, now.transportation, after.transportation, Format::PerSecond);
    ShowGain(nextLoad, now.load, after.load, Format::Amount);
    ShowGain(nextLoading, now.loadingSpeed, after.loadingSpeed, Format::PerSecond);
    ShowGain(nextSpeed, now.movementSpeed, after.movementSpeed, Format::Decimal);
}

void ElevatorPopup::ShowMaxGains() {
    // Touches the gain labels alone; the present figures stay as ShowPresent wrote them.
    for (Label* gain : {nextTotal, nextLoad, nextLoading, nextSpeed}) ShowMax(gain);
}
