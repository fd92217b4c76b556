// Presses reach the topmost control, and scrolled-away content takes none.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/PlatformComponents.h"
#include "platform/SceneLoader.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

TEST(Pointer, ContentScrolledOutOfItsViewportTakesNoPress) {
    PlatformComponents::RegisterAll();
    HeadlessBackend backend;
    MemoryPreferenceStore store;
    Application app(backend, store, {});
    auto scene = SceneLoader::LoadText(R"({ "name": "S", "objects": [
        { "name": "Canvas", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [1080, 1920] }, "children": [
          { "name": "View", "rect": { "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 400] },
            "components": [ { "type": "ScrollView", "content": "./Content" } ],
            "children": [ { "name": "Content", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1200] },
              "children": [ { "name": "Deep", "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "position": [0, -700], "size": [200, 100] },
                              "components": [ { "type": "Button" } ] } ] } ] } ] } ] })", "S.json");
    Scene::SetCurrent(scene.get());
    GameObject* deep = scene->Find("Canvas/View/Content/Deep");
    CanvasRect r = deep->WorldRect();
    Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    EXPECT_EQ(app.HitTest(middle), nullptr);  // below the viewport's lower edge
    int presses = 0;
    deep->GetComponent<Button>()->onClick += [&] { ++presses; };
    app.Tap(middle);
    EXPECT_EQ(presses, 0);
    Scene::SetCurrent(nullptr);
}

}  // namespace
