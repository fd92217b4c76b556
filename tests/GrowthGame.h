#pragma once
// The game scene for the tests of a growing restaurant: where the barrier, the stations and
// the upgrade panels sit, saves with a number of floors and a barrier record, and a player's
// hand that scrolls the column of floors to reach what it taps.
#include <gtest/gtest.h>

#include <string>

#include "Assets/Scripts/Configuration.h"
#include "platform/GameObject.h"
#include "platform/ScrollView.h"
#include "tests/GameFixture.h"
#include "tests/ProductionConfig.h"
#include "tests/ScenePaths.h"

namespace GrowthGame {

using namespace ScenePaths;

// `count` floors at `level` with empty stocks, as the save lists them.
inline std::string Floors(int count, int level = 1) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? ", " : "") + R"({"level": )" + std::to_string(level) + R"(, "floor": )" +
                std::to_string(i) + R"(, "cash": 0})";
    return "[" + list + "]";
}

// The barrier record of a save.
inline std::string Barrier(int state, int unlockRemaining, int nextBarrierFloor) {
    return R"({"state": )" + std::to_string(state) + R"(, "unlockRemaining": )" + std::to_string(unlockRemaining) +
           R"(, "nextBarrierFloor": )" + std::to_string(nextBarrierFloor) + "}";
}

using ::Shown;

// Turns the wheel over the column of floors until the object at `path` is inside it.
inline void Reveal(GameFixture& game, const std::string& path) {
    GameObject* target = game.Find(path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(Finger::ScrollIntoView(*game.app, *target)) << "could not scroll " << path << " into view";
}

// What a player's finger does: bring the control into view and tap it.
inline void Tap(GameFixture& game, const std::string& path) {
    Reveal(game, path);
    game.Press(path);
}

}  // namespace GrowthGame
