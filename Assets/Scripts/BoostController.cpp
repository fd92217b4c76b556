/*
 * Resets all six skill factors together, so repeating the call changes nothing.
 */
#include "Assets/Scripts/BoostController.h"

void BoostController::Refresh() {
    upgradeCostReduced = 0;
    walkingSpeedBoost = 1;
    cookingSpeedBoost = 1;
    loadingSpeedBoost = 1;
    loadExpansionBoost = 1;
    movementSpeedBoost = 1;
}
