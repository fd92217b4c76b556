/*
 * Fills the shared upgrade panel with one floor's figures. Show picks the floor and redraws; the
 * overrides then supply its level, index, price reduction and rows to the base class. Apart from
 * HasStation and ShowMaxGains, those overrides dereference kitchenController unchecked, so they
 * may run only while HasStation is true.
 */
#include "Assets/Scripts/KitchenPopup.h"

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"

void KitchenPopup::BindMethods(MethodBinder<KitchenPopup>& m) {
    m("SelectUpgradeStep", &KitchenPopup::SelectUpgradeStep);
    m("Upgrade", &KitchenPopup::Upgrade);
    m("Close", &KitchenPopup::Close);
}

void KitchenPopup::Bind(FieldBinder& b) {
    UpgradePopup::Bind(b);
    b("currentTotal", currentTotal);
    b("nextTotal", nextTotal);
    b("currentTransporter", currentTransporter);
    b("nextTransporter", nextTransporter);
    b("currentCapacity", currentCapacity);
    b("nextCapacity", nextCapacity);
    b("currentWorking", currentWorking);
    b("nextWorking", nextWorking);
    b("currentSpeed", currentSpeed);
    b("nextSpeed", nextSpeed);
    b("floorLabel", floorLabel);
    b("floorPrefix", floorPrefix);
}

// ---- opening and closing ----

void KitchenPopup::Show(KitchenController* floor) {
    // Set before Redraw, because the overrides read the floor from here. The label counts from
    // one: index 0 with the default prefix reads "Floor 1".
    kitchenController = floor;
    if (floor && floor->kitchenData)
        GameUtilities::String::ToText(floorLabel, floorPrefix + std::to_string(floor->kitchenData->floor + 1));
    Redraw();
}

void KitchenPopup::Close() {
    UpgradePopup::Close();
    kitchenController = nullptr;
}

// ---- the floor ----

bool KitchenPopup::HasStation() const { return kitchenController && kitchenController->kitchenData; }

// Hands out a reference into the saved record, so assigning to it changes the floor's real level.
int& KitchenPopup::Level() const { return kitchenController->kitchenData->level; }

int KitchenPopup::Floor() const { return kitchenController->kitchenData->floor; }

// The same reduction the floor uses for its level-up badges; a floor without a boost controller
// pays the full price.
int KitchenPopup::Reduce() const {
    return kitchenController->boostController ? kitchenController->boostController->upgradeCostReduced : 0;
}

// Refreshes kitchenProperties, which ShowPresent reads; until this runs, the rows still show the
// statistics of the old level.
void KitchenPopup::UpgradeStation() { kitchenController->Upgrade(); }

// ---- rows ----

void KitchenPopup::ShowPresent() {
    const KitchenProperties& now = kitchenController->kitchenProperties;
    ShowValue(currentTotal, now.totalExtraction, Format::PerSecond);
    ShowValue(currentTransporter, now.transporter, Format::Integer);
    ShowValue(currentCapacity, now.transporterCapacity, Format::Amount);
    ShowValue(currentWorking, now.workingSpeed, Format::PerSecond);
    ShowValue(currentSpeed, now.walkingSpeed, Format::Decimal);
}

// Previews `level` without touching the floor. The distance and the last factor match those in the
// floor's own ComputeProperties, so the differences come from the level alone.
void KitchenPopup::ShowGains(int level) {
    const KitchenProperties& now = kitchenController->kitchenProperties;
    KitchenProperties after =
        GameProcess::Instance()->GetKitchenProperties(kitchenController->distance, Floor(), level, 1.0f);
    ShowGain(nextTotal, now.totalExtraction, after.totalExtraction, Format::PerSecond);
    ShowGain(nextTransporter, now.transporter, after.transporter, Format::Integer);
    ShowGain(nextCapacity, now.transporterCapacity, after.transporterCapacity, Format::Amount);
    ShowGain(nextWorking, now.workingSpeed, after.workingSpeed, Format::PerSecond);
    ShowGain(nextSpeed, now.walkingSpeed, after.walkingSpeed, Format::Decimal);
}

void KitchenPopup::ShowMaxGains() {
    for (Label* gain : {nextTotal, nextTransporter, nextCapacity, nextWorking, nextSpeed}) ShowMax(gain);
}
