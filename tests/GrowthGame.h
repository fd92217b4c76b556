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

inline bool Shown(const GameFixture& game, const std::string& path) {
    GameObject* object = game.Find(path);
    return object && object->activeInHierarchy();
}

// Turns the wheel over the column of floors until the object at `path` is inside it.
inline void Reveal(GameFixture& game, const std::string& path) {
    GameObject* target = game.Find(path);
    ASSERT_NE(target, nullptr) << path;
    if (path.rfind(content, 0) != 0) return;
    GameObject* scroller = game.Find(column);
    for (int turn = 0; turn < 60; ++turn) {
        CanvasRect view = scroller->WorldRect();
        CanvasRect r = target->WorldRect();
        Vec2 middle{view.x + view.width / 2, view.y + view.height / 2};
        if (r.y < view.y) game.app->Scroll(middle, -0.5f);
        else if (r.y + r.height > view.y + view.height) game.app->Scroll(middle, 0.5f);
        else return;
    }
    FAIL() << "could not scroll " << path << " into view";
}

// What a player's finger does: bring the control into view and tap it.
inline void Tap(GameFixture& game, const std::string& path) {
    Reveal(game, path);
    game.Press(path);
}

}  // namespace GrowthGame
