// Controls a finger can hit: on a 360x740 phone, where the canvas' 1080 units are 3 to a CSS
// pixel, every control a player presses takes presses in a box of at least 44x44 CSS pixels
// (132 units; the picture may stay smaller), and the boxes of two controls never overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/ScrollView.h"
#include "tests/Finger.h"
#include "tests/GameFixture.h"
#include "tests/GrowthGame.h"
#include "tests/ProductionConfig.h"
#include "tests/ScenePaths.h"

using namespace ScenePaths;

namespace {

// The control a press at `point` goes to: the object hit, or the button it lies on.
const GameObject* PressedAt(Application& app, Vec2 point) {
    for (const GameObject* o = app.HitTest(point); o; o = o->parent())
        if (o->GetComponent<Button>()) return o;
    return nullptr;
}

// Where the controls under `root` that a player sees fail a finger: one line per control whose
// 132-unit box about its middle does not wholly take its presses (a neighbour's box, or a
// picture drawn over it, takes part of it). Controls scrolled out of view are left out.
std::string FailingControls(Application& app, const std::string& root) {
    GameObject* top = app.scene()->Find(root);
    if (!top) return "no " + root + "\n";
    std::vector<Button*> buttons;
    top->GetComponentsInChildren(buttons);
    Vec2 canvas = app.backend().CanvasSize();
    std::string found;
    for (Button* b : buttons) {
        const GameObject& o = b->gameObject();
        if (!o.activeInHierarchy()) continue;
        Vec2 middle = Finger::Middle(o);
        if (PressedAt(app, middle) != &o) continue;   // under a panel, or scrolled away
        bool clipped = false;
        for (const GameObject* p = o.parent(); p; p = p->parent())
            if (p->GetComponent<ScrollView>()) {
                CanvasRect view = p->WorldRect();
                CanvasRect r = o.WorldRect();
                clipped = r.y < view.y || r.y + r.height > view.y + view.height;
            }
        if (clipped) continue;   // half in view: the player scrolls it in first
        const float half = Canvas::fingerSize / 2 - 1;
        int lost = 0;
        std::string by;
        for (float dy = -half; dy <= half + 0.01f; dy += half / 3)
            for (float dx = -half; dx <= half + 0.01f; dx += half / 3) {
                Vec2 p{middle.x + dx, middle.y + dy};
                if (p.x < 0 || p.y < 0 || p.x > canvas.x || p.y > canvas.y) continue;   // the screen's edge
                const GameObject* at = PressedAt(app, p);
                if (at == &o) continue;
                ++lost;
                if (by.empty()) by = at ? at->Path() : (app.HitTest(p) ? app.HitTest(p)->Path() : "nothing");
            }
        if (lost > 0) {
            CanvasRect r = o.WorldRect();
            found += o.Path() + " (" + std::to_string(static_cast<int>(r.width / 3)) + "x" +
                     std::to_string(static_cast<int>(r.height / 3)) + " px): " + std::to_string(lost) +
                     " of 49 points go to " + by + "\n";
        }
    }
    return found;
}

}  // namespace

TEST(Finger, EveryControlOfEveryPanelTakesAFingerOnA360x740Phone) {
    Configuration config = ProductionConfig::Small();
    GameFixture game(ProductionConfig::Save(config, R"({"dateTime": "", "kitchen": )" + GrowthGame::Floors(3, 40) + "}", 1e6),
                     &config);
    game.backend.SetWindowShape(360, 740);
    game.Start();
    game.RunFrames(3);
    EXPECT_EQ(FailingControls(*game.app, safeArea), "") << "the restaurant";
    for (const std::string& control :
         {FloorPath(0) + "/LevelButton", elevatorPath + "/LevelButton", restaurantPath + "/LevelButton",
          FloorPath(0) + "/ManagerSlot/Empty", bottomBar + "/Managers", bottomBar + "/Boost", shopButton, settingsButton}) {
        game.Press(control);
        game.RunFrames(2);
        EXPECT_EQ(FailingControls(*game.app, popups), "") << "the panel of " << control;
        Input::PressKey(Key::Escape);
        game.RunFrames(2);
    }
}
