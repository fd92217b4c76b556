// The settings panel's additions in the desktop window, drawn offscreen: larger text must
// stay inside its boxes; and, run by hand, pictures of the statistics, the save-code
// exchange, scientific notation and 150% text under /tmp for a person to look at:
//   chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='ExtrasScreens*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/SaveCode.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"
#include "tests/GrowthGame.h"
#include "tests/ScreenshotWindow.h"

using namespace ScenePaths;

namespace {

class ExtrasScreens : public ScreenshotWindow {
protected:
    // The shipped game with `floors` floors, `cash` in hand and the options `textSize` and
    // `notation` stored beside the save.
    void Open(int floors, double cash, int textSize = 100, const std::string& notation = "letters") {
        Clock::Set(GameFixture::StartMoment());   // the save below is made at the window's moment
        const Configuration& config = *TuningAsset::Load("config.json");
        std::string key = config.general.dataName;
        store.SetString(key, ProductionConfig::Save(config, R"({"dateTime": "", "kitchen": )" + GrowthGame::Floors(floors, 40) + "}", cash));
        store.SetInt(key + ".textSize", textSize);
        store.SetString(key + ".notation", notation);
        OpenWindow("");
    }
    void TearDown() override {
        ScreenshotWindow::TearDown();
        GameUtilities::Currencies::notation = GameUtilities::Currencies::Notation::Letters;
        Label::textScale = 1;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(Finger::Shown(*app, path)) << path;
        ASSERT_TRUE(Finger::TapMiddle(*app, *app->scene()->Find(path))) << path;
        app->RunFrames(2);
    }
    int Overflowing() {
        app->RunFrames(2);
        return backend->renderer().lastFrame().overflowing;
    }
    void Shot(const std::string& name) { Capture("extras_" + name + ".png"); }

};

}  // namespace

TEST_F(ExtrasScreens, LargerTextStaysInsideItsBoxes) {
    // What spills over at the authored size (if anything) is the layout's; larger text adds none.
    struct Screen {
        int main, settings, kitchen;
    };
    auto measure = [&](int textSize) {
        Open(6, 1.2345e17, textSize);
        Screen s{};
        s.main = Overflowing();
        Tap(settingsButton);
        s.settings = Overflowing();
        Tap(settingsPanel + "/Box/Close");
        Tap(FloorPath(0) + "/LevelButton");
        s.kitchen = Overflowing();
        TearDown();
        return s;
    };
    Screen authored = measure(100);
    for (int size : {125, 150}) {
        SCOPED_TRACE(size);
        Screen larger = measure(size);
        EXPECT_LE(larger.main, authored.main);
        EXPECT_LE(larger.settings, authored.settings);
        EXPECT_LE(larger.kitchen, authored.kitchen);
    }
    std::printf("labels over their box at 100%%: main %d, settings %d, kitchen panel %d\n", authored.main,
                authored.settings, authored.kitchen);
}

TEST_F(ExtrasScreens, EveryLabelFitsItsBoxInTheWindowSizesPlayersUse) {
    // Font sizes are whole pixels, so a text that just fits at one size can spill at another:
    // the two-line level badges once ran into their button's border at 540x960.
    for (auto [width, height] : {std::pair{540, 960}, {720, 1280}, {1080, 1920}, {600, 1300}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        windowWidth = width;
        windowHeight = height;
        Open(6, 1.2345e17);
        EXPECT_EQ(Overflowing(), 0) << "the kitchens";
        // Every panel a player opens from the restaurant, each closed again with Escape.
        for (const std::string& control :
             {FloorPath(0) + "/LevelButton", elevatorPath + "/LevelButton", restaurantPath + "/LevelButton",
              FloorPath(0) + "/ManagerSlot/Empty", bottomBar + "/Managers", bottomBar + "/Boost", shopButton,
              boostBadge, settingsButton}) {
            Tap(control);
            EXPECT_EQ(Overflowing(), 0) << "the panel of " << control;
            Input::PressKey(Key::Escape);
            app->RunFrames(2);
        }
        TearDown();
    }
}

TEST_F(ExtrasScreens, DISABLED_Pictures) {
    Open(6, 1.2345e17, 100, "scientific");
    Shot("scientific_main");
    Tap(settingsButton);
    app->RunSeconds(3);
    Shot("statistics");
    Tap(settingsPanel + "/Box/Export");
    Shot("export_notice");
    app->RunSeconds(4);
    backend->SetClipboardText("CHEF-1-bm90IGEgZ2FtZQ==-00000000");
    Tap(settingsPanel + "/Box/Import");
    Shot("import_bad_code");
    app->RunSeconds(4);
    backend->SetClipboardText(SaveCode::Encode(store.GetString(TuningAsset::Load("config.json")->general.dataName), 1));
    Tap(settingsPanel + "/Box/Import");
    Shot("import_confirm");
    TearDown();

    Open(6, 1.2345e17, 150);
    Shot("text150_main");
    for (int i = 0; i < 3; ++i) Input::PressKey(Key::Tab), app->RunFrames(1);
    Shot("focus_ring");
    Tap(settingsButton);
    Shot("text150_settings");
    Tap(settingsPanel + "/Box/Close");
    Tap(FloorPath(0) + "/LevelButton");
    Shot("text150_kitchen");
}

TEST_F(ExtrasScreens, TheWindowsKeysMoveTheFocusAndPress) {
    Open(2, 100);
    auto key = [&](SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        app->RunFrames(1);
    };
    key(SDLK_TAB);
    std::string first = app->focus().focusedPath();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(app->focus().Focused(*app), nullptr);
    key(SDLK_TAB);
    EXPECT_NE(app->focus().focusedPath(), first);
    key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(app->focus().focusedPath(), first);
    for (int i = 0; i < 80 && app->focus().focusedPath() != settingsButton; ++i) key(SDLK_RIGHT), key(SDLK_UP);
    ASSERT_EQ(app->focus().focusedPath(), settingsButton) << "the arrows lead up to the settings control";
    key(SDLK_RETURN);
    EXPECT_TRUE(app->scene()->Find(settingsPanel)->activeInHierarchy());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(app->scene()->Find(settingsPanel)->activeInHierarchy());
}
