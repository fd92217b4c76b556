// The drawing walk carries each object's place down to its children instead of working it
// out again from the root for every picture: what it hands a backend must be the object's
// own figures to the bit, or the desktop and the browser would draw what the hit test and
// the layout do not see.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/ImageLook.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScenePainter.h"
#include "platform/SkeletonAnimation.h"
#include "tests/GameFixture.h"
#include "tests/ScenePaths.h"

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A backend that draws nothing and checks, at every picture, text, figure and clip, that the
// walk's figures for the object are the object's own.
class CheckingPainter : public ScenePainter {
public:
    void Walk(Scene& scene) { Paint(scene); }
    int images = 0, labels = 0, figures = 0, clips = 0, buttons = 0, turned = 0, scaled = 0;

private:
    void Check(GameObject& object, bool withRect) {
        SCOPED_TRACE(object.Path());
        if (withRect) {
            EXPECT_TRUE(SameBits(PlacedRect(object), object.WorldRect()));
        }
        EXPECT_TRUE(SameBits(PlacedPosition(), object.position()));
        EXPECT_TRUE(SameBits(PlacedScale(object), object.lossyScale()));
        EXPECT_TRUE(SameBits(PlacedAngle(object), CanvasAngle(object)));
        EXPECT_EQ(PlacedButton(), object.GetComponent<Button>());
        buttons += PlacedButton() != nullptr;
        turned += CanvasAngle(object) != 0;
        scaled += !SameBits(object.lossyScale(), Vec3{1, 1, 1});
    }
    void DrawImage(GameObject& object, const Image&) override {
        ++images;
        Check(object, object.hasRect);
    }
    void DrawLabel(GameObject& object, const Label&) override {
        ++labels;
        Check(object, object.hasRect);
    }
    void DrawSkeleton(const SkeletonAnimation& skeleton) override {
        ++figures;
        Check(skeleton.gameObject(), skeleton.gameObject().hasRect);
    }
    bool BeginClip(GameObject& viewport) override {
        ++clips;
        Check(viewport, true);
        return true;
    }
    void EndClip() override {}
};

GameObject* Box(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    o->hasRect = true;
    o->rect.anchorMin = o->rect.anchorMax = anchor;
    o->rect.anchoredPosition = at;
    o->rect.sizeDelta = size;
    return o;
}

}  // namespace

// The real game scene after its figures have walked a while, and again with a panel open.
TEST(ScenePainter, TheGameSceneIsPlacedAsEachObjectPlacesItself) {
    GameFixture game;
    game.Start();
    game.RunSeconds(20);
    CheckingPainter painter;
    painter.Walk(*game.app->scene());
    EXPECT_GT(painter.images, 30);
    EXPECT_GT(painter.labels, 10);
    EXPECT_GT(painter.figures, 0);
    EXPECT_GT(painter.clips, 0);
    EXPECT_GT(painter.buttons, 5);
    game.Press(ScenePaths::shopButton);
    game.RunSeconds(1);
    CheckingPainter withPanel;
    withPanel.Walk(*game.app->scene());
    EXPECT_GT(withPanel.images, painter.images);
}

// Turns that cancel out, scales that are not 1 (mirrored among them), an object turned about
// the vertical axis, a button after the picture it dims, and objects without a rectangle.
TEST(ScenePainter, TurnedScaledAndMirroredObjectsArePlacedAsTheyPlaceThemselves) {
    Scene scene{"Shapes"};
    GameObject* canvas = Box(scene, nullptr, "Canvas", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    canvas->rect.anchorMin = {0, 0};
    GameObject* turnedPanel = Box(scene, canvas, "Turned", {0.3f, 0.7f}, {12.5f, -40.25f}, {400, 300});
    turnedPanel->localEulerAngles = {0, 0, 30};
    turnedPanel->AddComponent<Image>()->cornerRadius = 12;
    GameObject* back = Box(scene, turnedPanel, "Back", {0.5f, 0.5f}, {3, 7}, {120, 80});
    back->localEulerAngles = {0, 0, -30};   // level again on the canvas, though its parent is turned
    back->AddComponent<Image>();
    GameObject* mirrored = Box(scene, canvas, "Mirrored", {0.1f, 0.2f}, {100.3f, 50.7f}, {333, 77});
    mirrored->localScale = {-1, 0.75f, 1};
    GameObject* label = Box(scene, mirrored, "Label", {0, 1}, {10, -10}, {200, 40});
    label->localScale = {1.3f, 1.1f, 1};
    label->AddComponent<Label>()->SetText("Level 7");
    GameObject* button = Box(scene, mirrored, "Button", {1, 0}, {-20, 20}, {90, 90});
    button->AddComponent<Image>()->sprite = "button";
    button->AddComponent<Button>()->interactable = false;
    GameObject* flipped = Box(scene, canvas, "Flipped", {0.5f, 0.5f}, {0, 0}, {50, 50});
    flipped->localEulerAngles = {0, 180, 0};
    GameObject* loose = scene.CreateObject("Loose", flipped);   // no rectangle
    loose->SetLocalPosition({0.25f, -0.5f, 0});
    loose->localScale = {2, 2, 1};
    Box(scene, loose, "Inside", {0.5f, 0.5f}, {1, 2}, {30, 30})->AddComponent<Image>();
    GameObject* hidden = Box(scene, canvas, "Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);

    CheckingPainter painter;
    painter.Walk(scene);
    EXPECT_EQ(painter.images, 4);   // the hidden one is passed over
    EXPECT_EQ(painter.turned, 1);   // the panel; its back is level again
    EXPECT_EQ(painter.labels, 1);
    EXPECT_EQ(painter.buttons, 1);
    EXPECT_GT(painter.scaled, 1);
    // The look follows the button, whichever comes first among the components.
    EXPECT_TRUE(ImageLook::Of(*button, *button->GetComponent<Image>()).grey);
}
