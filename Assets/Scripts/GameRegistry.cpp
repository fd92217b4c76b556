#include "Assets/Scripts/GameRegistry.h"

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "platform/ComponentRegistry.h"

void GameRegistry::RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::RegisterPlatformComponents();

    // Game core
    ComponentRegistry::Register<DataManager>("DataManager");
    ComponentRegistry::Register<GameManager>("GameManager");
    ComponentRegistry::Register<GameProcess>("GameProcess");
}
