/*
 * Fills the rows of the restaurant's upgrade panel and hands the purchase to the controller. The
 * overrides supply the base class UpgradePopup with the counter's level, cost reduction and
 * statistics. The present column reads figures the controller already holds, while the gains are
 * computed for another level and set against them. Level, Reduce, UpgradeStation, ShowPresent and
 * ShowGains follow restaurantController without a check, so HasStation must be true before they
 * are called.
 */
#include "Assets/Scripts/RestaurantPopup.h"

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/RestaurantController.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"

void RestaurantPopup::BindMethods(MethodBinder<RestaurantPopup>& m) {
    m("Show", &RestaurantPopup::Show);
    m("SelectUpgradeStep", &RestaurantPopup::SelectUpgradeStep);
    m("Upgrade", &RestaurantPopup::Upgrade);
    m("Close", &RestaurantPopup::Close);
}

void RestaurantPopup::Bind(FieldBinder& b) {
    UpgradePopup::Bind(b);
    b("currentTotal", currentTotal);
    b("nextTotal", nextTotal);
    b("currentWaiter", currentWaiter);
    b("nextWaiter", nextWaiter);
    b("currentLoadPerWaiter", currentLoadPerWaiter);
    b("nextLoadPerWaiter", nextLoadPerWaiter);
    b("currentLoading", currentLoading);
    b("nextLoading", nextLoading);
    b("currentSpeed", currentSpeed);
    b("nextSpeed", nextSpeed);
    b("restaurantController", restaurantController);
}

void RestaurantPopup::Show() { Redraw(); }

// ---- the counter ----

bool RestaurantPopup::HasStation() const { return restaurantController && restaurantController->restaurantData; }

// The reference leads into the saved record itself, so a write through it changes the level
// without going through the controller's Upgrade.
int& RestaurantPopup::Level() const { return restaurantController->restaurantData->level; }

// Without a bound boost controller the reduction counts as 0.
int RestaurantPopup::Reduce() const {
    return restaurantController->boostController ? restaurantController->boostController->upgradeCostReduced : 0;
}

void RestaurantPopup::UpgradeStation() { restaurantController->Upgrade(); }

// ---- rows ----

void RestaurantPopup::ShowPresent() {
    const RestaurantProperties& now = restaurantController->restaurantProperties;
    ShowValue(currentTotal, now.transportation, Format::PerSecond);
    ShowValue(currentWaiter, now.waiter, Format::Integer);
    ShowValue(currentLoadPerWaiter, now.loadPerWaiter, Format::Amount);
    ShowValue(currentLoading, now.loadingSpeed, Format::PerSecond);
    ShowValue(currentSpeed, now.walkingSpeed, Format::Decimal);
}

void RestaurantPopup::ShowGains(int level) {
    const RestaurantProperties& now = restaurantController->restaurantProperties;
    // The formulas need the walk as well as the level, so it is taken from the scene at each call;
    // it is 0 while the counter or the pick-up point is missing. The result is only held for this
    // drawing and never stored.
    RestaurantProperties after =
        GameProcess::Instance()->GetRestaurantProperties(restaurantController->WalkDistance(), level);
    ShowGain(nextTotal, now.transportation, after.transportation, Format::PerSecond);
    ShowGain(nextWaiter, now.waiter, after.waiter, Format::Integer);
    ShowGain(nextLoadPerWaiter, now.loadPerWaiter, after.loadPerWaiter, Format::Amount);
    ShowGain(nextLoading, now.loadingSpeed, after.loadingSpeed, Format::PerSecond);
    ShowGain(nextSpeed, now.walkingSpeed, after.walkingSpeed, Format::Decimal);
}

void RestaurantPopup::ShowMaxGains() {
    for (Label* gain : {nextTotal, nextWaiter, nextLoadPerWaiter, nextLoading, nextSpeed}) ShowMax(gain);
}
