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

namespace GrowthGame {

inline const std::string content = "Canvas/SafeArea/World/Column/Content";
inline const std::string slot = content + "/BarrierSlot";
inline const std::string unlockPanel = slot + "/Unlock";
inline const std::string unlockCash = unlockPanel + "/UnlockCash";
inline const std::string unlockDiamond = unlockPanel + "/UnlockDiamond";
inline const std::string barrierPanel = slot + "/Barrier";
inline const std::string lockedSection = barrierPanel + "/Locked";
inline const std::string startButton = lockedSection + "/Start";
inline const std::string processSection = barrierPanel + "/Process";
inline const std::string remaining = processSection + "/Bar/Remaining";
inline const std::string videoButton = processSection + "/Video";
inline const std::string finishButton = processSection + "/Finish";
inline const std::string openButton = barrierPanel + "/Open";
inline const std::string elevatorPath = content + "/Elevator";
inline const std::string restaurantPath = "Canvas/SafeArea/World/Restaurant";
inline const std::string warning = "Canvas/Popups/Warning";
inline const std::string confirmBox = "Canvas/Popups/Confirm";
inline const std::string accept = confirmBox + "/Box/Accept";
inline const std::string cancel = confirmBox + "/Box/Cancel";
inline const std::string rating = "Canvas/Popups/Rating/Panel";
inline const std::string houseAd = "Canvas/HouseAd";

inline std::string FloorPath(int floor) { return content + "/Floor" + std::to_string(floor + 1); }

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
    GameObject* column = game.Find("Canvas/SafeArea/World/Column");
    for (int turn = 0; turn < 60; ++turn) {
        CanvasRect view = column->WorldRect();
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
