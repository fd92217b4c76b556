// Presses reach the topmost control, and scrolled-away content takes none.
#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ComponentRegistry.h"
#include "platform/PlatformComponents.h"
#include "platform/SceneLoader.h"
#include "platform/ScrollView.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// An object's rectangle filling its parent.
constexpr const char* full = R"("rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] })";

// Makes a scene of a 1080x1920 canvas holding `objects` (written as scene text) the
// application's playing scene, as the game loads its own.
Scene* Play(Application& app, const std::string& name, const std::string& objects) {
    std::string text = R"({ "name": ")" + name + R"(", "objects": [
        { "name": "Canvas", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [1080, 1920] },
          "children": [ )" + objects + " ] } ] }";
    app.Preload(name, SceneLoader::LoadText(text, name + ".json"));
    app.LoadSceneAsync(name).allowSceneActivation = true;
    for (int i = 0; i < 100 && !app.scene(); ++i) app.Frame();
    return app.scene();
}

// A game of its own for each test.
struct Pointer : ::testing::Test {
    Pointer() { PlatformComponents::RegisterAll(); }
    HeadlessBackend backend;
    MemoryPreferenceStore store;
    Application app{backend, store, {}};
};

TEST_F(Pointer, ContentScrolledOutOfItsViewportTakesNoPress) {
    ASSERT_NE(Play(app, "S", R"(
          { "name": "View", "rect": { "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 400] },
            "components": [ { "type": "ScrollView", "content": "./Content" } ],
            "children": [ { "name": "Content", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1200] },
              "children": [ { "name": "Deep", "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "position": [0, -700], "size": [200, 100] },
                              "components": [ { "type": "Button" } ] } ] } ] })"),
              nullptr);
    GameObject* deep = app.scene()->Find("Canvas/View/Content/Deep");
    GameObject* view = app.scene()->Find("Canvas/View");
    CanvasRect v = view->WorldRect();
    EXPECT_EQ(app.HitTest({v.x + v.width / 2, v.y + v.height / 2}), view);   // the view itself takes a press inside it
    CanvasRect r = deep->WorldRect();
    Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    EXPECT_EQ(app.HitTest(middle), nullptr);  // below the viewport's lower edge
    int presses = 0;
    deep->GetComponent<Button>()->onClick += [&] { ++presses; };
    app.Tap(middle);
    EXPECT_EQ(presses, 0);
}

// The press test skips whatever holds no control; it must still find one moved, copied or made
// there after the scene was read, and stop finding one once it is destroyed.
TEST_F(Pointer, PressesFindControlsMovedCopiedOrMadeAfterLoading) {
    std::string text = std::string(R"(
          { "name": "Shelf", )") + full + R"( },
          { "name": "Spare", )" + full + R"( },
          { "name": "Box", )" + full + R"(, "children": [
            { "name": "Knob", "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 100] },
              "components": [ { "type": "Button" } ] } ] })";
    ASSERT_NE(Play(app, "T", text), nullptr);
    Scene& scene = *app.scene();
    GameObject* knob = scene.Find("Canvas/Box/Knob");
    GameObject* shelf = scene.Find("Canvas/Shelf");
    GameObject* spare = scene.Find("Canvas/Spare");
    Vec2 middle{540, 960};
    EXPECT_EQ(app.HitTest(middle), knob);

    knob->SetParent(shelf);   // from a subtree with a control into one without
    EXPECT_EQ(app.HitTest(middle), knob);
    EXPECT_FALSE(scene.Find("Canvas/Box")->MayTakePointer());

    GameObject* copy = scene.Instantiate(*knob, spare);   // later in the tree: drawn on top
    EXPECT_EQ(app.HitTest(middle), copy);
    scene.Destroy(copy);
    app.Frame();
    EXPECT_EQ(app.HitTest(middle), knob);
    EXPECT_FALSE(spare->MayTakePointer());

    GameObject* made = scene.CreateObject("Made", spare);
    made->hasRect = true;
    made->rect.anchorMin = made->rect.anchorMax = {0.5f, 0.5f};
    made->rect.sizeDelta = {300, 300};
    made->AddComponent<Button>();
    EXPECT_EQ(app.HitTest(middle), made);

    scene.Destroy(made);
    scene.Destroy(knob);
    app.Frame();
    EXPECT_EQ(app.HitTest(middle), nullptr);
    EXPECT_FALSE(scene.Find("Canvas")->MayTakePointer());
}

// A picture that lets presses through is skipped by the press test along with its subtree;
// once it takes presses (set in the scene, by hand or in a copy) it blocks what lies under it.
TEST_F(Pointer, PicturesBlockPressesAsTheirSettingSays) {
    std::string text = std::string(R"(
          { "name": "Knob", "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 100] },
            "components": [ { "type": "Button" } ] },
          { "name": "Glass", )") + full + R"(, "components": [ { "type": "Image", "raycastTarget": false } ] },
          { "name": "Sheets", )" + full + " }";
    ASSERT_NE(Play(app, "P", text), nullptr);
    Scene& scene = *app.scene();
    GameObject* knob = scene.Find("Canvas/Knob");
    GameObject* glass = scene.Find("Canvas/Glass");
    GameObject* sheets = scene.Find("Canvas/Sheets");
    auto* picture = glass->GetComponent<Image>();
    Vec2 middle{540, 960};
    EXPECT_EQ(app.HitTest(middle), knob);
    EXPECT_FALSE(glass->MayTakePointer());

    GameObject* clear = scene.Instantiate(*glass, sheets);   // copied as it is: lets presses through
    EXPECT_EQ(app.HitTest(middle), knob);
    EXPECT_FALSE(sheets->MayTakePointer());

    picture->SetRaycastTarget(true);
    EXPECT_EQ(app.HitTest(middle), glass);
    GameObject* blocking = scene.Instantiate(*glass, sheets);   // a copy of a blocking picture blocks
    EXPECT_EQ(app.HitTest(middle), blocking);

    blocking->GetComponent<Image>()->SetRaycastTarget(false);
    picture->SetRaycastTarget(false);
    EXPECT_EQ(app.HitTest(middle), knob);
    EXPECT_FALSE(scene.Find("Canvas/Sheets")->MayTakePointer());
    clear->GetComponent<Image>()->SetRaycastTarget(true);
    EXPECT_EQ(app.HitTest(middle), clear);
    scene.Destroy(clear);
    app.Frame();
    EXPECT_EQ(app.HitTest(middle), knob);
    EXPECT_FALSE(sheets->MayTakePointer());
}

// The wheel over a scrolled view reaches the view's own handler at every scroll position, so
// the press test is asked once for a run of turns, unless something could take a turn instead:
// a picture or a control drawn over the view (or a control's finger box reaching the point),
// or something inside the view that takes the wheel itself.
TEST(PointerWheel, TheWheelStaysWithAScrolledViewUnlessSomethingElseCanTakeIt) {
    PlatformComponents::RegisterAll();
    struct Case {
        const char* name;
        std::string before, inside, after;   // objects before the view, in its content, after it
        bool steady;
    };
    auto button = [](const char* name, float x) {
        return std::string(R"({ "name": ")") + name +
               R"(", "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "position": [)" + std::to_string(x) +
               R"(, 0], "size": [20, 20] }, "components": [ { "type": "Button" } ] },)";
    };
    const Case cases[] = {
        {"nothing else", "", "", "", true},
        {"a cover before it", std::string(R"({ "name": "Under", )") + full + R"(, "components": [ { "type": "Image" } ] },)", "", "", true},
        {"a clear cover over it", "", "", std::string(R"({ "name": "Glass", )") + full + R"(, "components": [ { "type": "Image", "raycastTarget": false } ] },)", true},
        {"a cover over it", "", "", std::string(R"({ "name": "Cover", )") + full + R"(, "components": [ { "type": "Image" } ] },)", false},
        {"a small control beside the point", "", "", button("Near", 40), false},
        {"a small control far off", "", "", button("Far", 400), true},
        {"a scrolled view inside it", "", R"({ "name": "Inner", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 300] }, "components": [ { "type": "ScrollView" } ] },)", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend backend;
        MemoryPreferenceStore store;
        Application app(backend, store, {});
        std::string text = c.before + R"(
              { "name": "View", "rect": { "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 400] },
                "components": [ { "type": "ScrollView", "content": "./Content" } ],
                "children": [ { "name": "Content", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1600] },
                  "children": [ )" + c.inside + R"( { "name": "Row", "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "position": [0, -500], "size": [600, 100] },
                                  "components": [ { "type": "Button" } ] } ] } ] },
              )" + c.after + R"( { "name": "End" })";
        ASSERT_NE(Play(app, "W", text), nullptr);
        GameObject* view = app.scene()->Find("Canvas/View");
        auto* scroll = view->GetComponent<ScrollView>();
        CanvasRect v = view->WorldRect();
        Vec2 middle{v.x + v.width / 2, v.y + v.height / 2};
        PointerHandler* wheel = app.SteadyWheelAt(middle, *view);
        EXPECT_EQ(wheel != nullptr, c.steady);
        if (!wheel) continue;
        EXPECT_EQ(wheel, static_cast<PointerHandler*>(scroll));
        // At every scroll position the press test there ends on the view or inside it.
        for (int turn = 0; turn < 16; ++turn) {
            const GameObject* hit = app.HitTest(middle);
            bool withView = false;
            for (const GameObject* o = hit; o; o = o->parent()) withView = withView || o == view;
            EXPECT_TRUE(withView) << "turn " << turn;
            wheel->OnScroll(-0.5f);
        }
        EXPECT_EQ(scroll->offset(), scroll->maxOffset());
    }
}

}  // namespace
