#include "Assets/Scripts/GameRegistry.h"

#include "platform/ComponentRegistry.h"

void GameRegistry::RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::RegisterPlatformComponents();
}
