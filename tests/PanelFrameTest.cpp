// The paper of a panel: every control and list a panel window holds lies on its paper, inside
// the wooden frame its picture draws around it, so no button sits across the frame and no
// scrolled row shows over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "tests/GameFixture.h"

namespace {

// The paper of data/sprites/panel.svg (600x700): x 24..576, y 22..666, as parts of the picture.
constexpr float paperSide = 24.0f / 600, paperTop = 22.0f / 700, paperBottom = 34.0f / 700;

bool InsideScrollView(const GameObject& o, const GameObject& window) {
    for (const GameObject* p = o.parent(); p && p != &window; p = p->parent())
        if (p->GetComponent<ScrollView>()) return true;
    return false;
}

// One line for each control or list under `window` that reaches past the paper.
std::string OffThePaper(const GameObject& window) {
    CanvasRect w = window.WorldRect();
    const float side = w.width * paperSide;
    // Which end of the window is its top: the header sits there.
    const GameObject* header = nullptr;
    for (auto& child : window.Children())
        if (child->name == "Header") header = child.get();
    bool topIsLow = !header || header->WorldRect().y < w.y + w.height / 2;
    const float low = w.height * (topIsLow ? paperTop : paperBottom);
    const float high = w.height * (topIsLow ? paperBottom : paperTop);
    std::vector<Button*> buttons;
    std::vector<ScrollView*> lists;
    window.GetComponentsInChildren(buttons, true);
    window.GetComponentsInChildren(lists, true);
    std::vector<const GameObject*> parts;
    for (Button* b : buttons) parts.push_back(&b->gameObject());
    for (ScrollView* l : lists) parts.push_back(&l->gameObject());
    std::string found;
    for (const GameObject* o : parts) {
        // The close control is meant to stand on the corner; rows move with their list.
        if (o->name == "Close" || InsideScrollView(*o, window)) continue;
        CanvasRect r = o->WorldRect();
        const float slack = 1;
        if (r.x < w.x + side - slack || r.x + r.width > w.x + w.width - side + slack || r.y < w.y + low - slack ||
            r.y + r.height > w.y + w.height - high + slack)
            found += o->Path() + " (bottom " + std::to_string(static_cast<int>(r.y - w.y)) + ", top " +
                     std::to_string(static_cast<int>(w.y + w.height - r.y - r.height)) + " of " +
                     std::to_string(static_cast<int>(w.height)) + ")\n";
    }
    return found;
}

}  // namespace

TEST(PanelFrame, EveryPanelKeepsItsControlsAndListsOnItsPaper) {
    GameFixture game;
    game.Start();
    game.RunFrames(3);
    std::vector<Image*> images;
    for (auto& root : game.app->scene()->Roots()) root->GetComponentsInChildren(images, true);
    int panels = 0;
    std::string found;
    for (Image* image : images) {
        if (image->sprite != "panel") continue;
        ++panels;
        found += OffThePaper(image->gameObject());
    }
    EXPECT_GT(panels, 5);
    EXPECT_EQ(found, "");
}
