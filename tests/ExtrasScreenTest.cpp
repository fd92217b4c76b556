// The settings panel's additions in the desktop window, drawn offscreen: larger text must
// stay inside its boxes; and, run by hand, pictures of the statistics, the save-code
// exchange, scientific notation and 150% text under /tmp for a person to look at:
//   chefstack_tests --gtest_also_run_disabled_tests --gtest_filter='ExtrasScreens*'
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/Rating.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/SaveCode.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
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
    // `away` seconds: the save was made that long before the window opens.
    void Open(int floors, double cash, int textSize = 100, const std::string& notation = "letters", double away = 0) {
        Clock::Set(GameFixture::StartMoment());   // the save below is made at the window's moment
        const Configuration& config = *TuningAsset::Load("config.json");
        std::string key = config.general.dataName;
        std::string stamp = away > 0 ? Clock::ToText(GameFixture::StartMoment() - std::chrono::seconds(static_cast<long>(away))) : "";
        store.SetString(key, ProductionConfig::Save(config, R"({"dateTime": ")" + stamp + R"(", "idleCash": 1234567, "kitchen": )" +
                                                                GrowthGame::Floors(floors, 40) + "}", cash));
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
    // The popup drawn over everything else, or the safe area when none is open.
    std::string TopPanel() {
        GameObject* popups = app->scene()->Find(ScenePaths::popups);
        for (int i = popups->childCount() - 1; i >= 0; --i) {
            GameObject* p = popups->GetChild(i);
            if (!p->activeInHierarchy()) continue;
            // A popup's own object is often only a holder; its first shown child is the panel.
            for (int j = 0; j < p->childCount(); ++j)
                if (p->GetChild(j)->activeInHierarchy()) return p->GetChild(j)->Path();
        }
        return safeArea;
    }
    // The part of a control a player sees: a list shows its rows only inside its own rectangle.
    SDL_FRect Seen(const GameObject& o) {
        SDL_FRect r = backend->view().ToScreenRect(o.WorldRect());
        for (const GameObject* p = o.parent(); p; p = p->parent()) {
            if (!p->GetComponent<ScrollView>()) continue;
            SDL_FRect v = backend->view().ToScreenRect(p->WorldRect());
            float left = std::max(r.x, v.x), top = std::max(r.y, v.y);
            float right = std::min(r.x + r.w, v.x + v.w), bottom = std::min(r.y + r.h, v.y + v.h);
            r = {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
        }
        return r;
    }

    // The texts drawn under `root` that run into a neighbour: another text, a control that
    // does not hold them, or an icon beside them; or that are authored smaller than a phone
    // can show legibly. One line per fault; empty when none.
    std::string Collisions(const std::string& root) {
        std::vector<SdlRenderer::TextArea> texts;
        backend->renderer().textAreas = &texts;
        app->RunFrames(2);
        backend->renderer().textAreas = nullptr;
        GameObject* top = app->scene()->Find(root);
        if (!top) return "no " + root;
        auto under = [&](const GameObject* o, const GameObject* holder) {
            for (; o; o = o->parent())
                if (o == holder) return true;
            return false;
        };
        auto meet = [](const SDL_FRect& a, const SDL_FRect& b) {
            // A pixel of slack: neighbours that touch do not run into each other.
            float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            return w > 1.5f && h > 1.5f;
        };
        auto inside = [](const SDL_FRect& inner, const SDL_FRect& outer) {
            return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.w <= outer.x + outer.w + 1 &&
                   inner.y + inner.h <= outer.y + outer.h + 1;
        };
        std::vector<Button*> buttons;
        top->GetComponentsInChildren(buttons);
        std::vector<Image*> images;
        top->GetComponentsInChildren(images);
        std::string found;
        std::vector<const SdlRenderer::TextArea*> mine;
        for (const auto& t : texts)
            if (under(t.object, top)) mine.push_back(&t);
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const auto& t = *mine[i];
            const Label& label = *t.object->GetComponent<Label>();
            std::string name = t.object->Path() + " \"" + label.text() + "\"";
            if (label.fontSize < Canvas::smallestText)
                found += name + " is " + std::to_string(static_cast<int>(label.fontSize)) + " units, under the smallest text\n";
            for (std::size_t j = i + 1; j < mine.size(); ++j)
                if (meet(t.area, mine[j]->area)) found += name + " meets " + mine[j]->object->Path() + "\n";
            for (Button* b : buttons) {
                const GameObject& o = b->gameObject();
                if (!o.activeInHierarchy() || under(t.object, &o)) continue;
                if (meet(t.area, Seen(o))) found += name + " under " + o.Path() + "\n";
            }
            // Off the sides of the control that holds it (a badge of its own on the control
            // holds its text instead).
            for (const GameObject* o = t.object->parent(); o; o = o->parent()) {
                if (!o->GetComponent<Button>()) {
                    if (o->GetComponent<Image>()) break;
                    continue;
                }
                SDL_FRect r = backend->view().ToScreenRect(o->WorldRect());
                float side = r.w * 0.03f;
                if (t.area.x < r.x + side || t.area.x + t.area.w > r.x + r.w - side)
                    found += name + " at the edge of " + o->Path() + "\n";
                break;
            }
            for (Image* image : images) {
                // Icons: pictures beside a text, not the box or backdrop the text sits on.
                const GameObject& o = image->gameObject();
                if (!o.activeInHierarchy() || !image->enabled || image->sprite.rfind("icon_", 0) != 0) continue;
                if (under(t.object, &o)) continue;
                SDL_FRect r = backend->view().ToScreenRect(o.WorldRect());
                if (meet(t.area, r) && !inside(t.area, r)) found += name + " over " + o.Path() + "\n";
            }
        }
        return found;
    }
    void CheckEveryPanel(int textSize);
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

// Every panel a player meets, at every window size players use, at `textSize` percent.
void ExtrasScreens::CheckEveryPanel(int textSize) {
    // Font sizes are whole pixels, so a text that just fits at one size can spill at another:
    // the two-line level badges once ran into their button's border at 540x960, and at 150%
    // a panel's title ran under its close button.
    for (auto [width, height] : {std::pair{540, 960}, {720, 1280}, {1080, 1920}, {600, 1300}}) {
        SCOPED_TRACE(std::to_string(textSize) + "% at " + std::to_string(width) + "x" + std::to_string(height));
        windowWidth = width;
        windowHeight = height;
        // Scientific notation at the larger size: its texts ("1.23e17") are the wider ones.
        // Away for an hour: the welcome back comes first.
        Open(12, 1.2345e17, textSize, textSize == 100 ? "letters" : "scientific", 3600);
        ASSERT_TRUE(app->scene()->Find(popups + "/Offline/Panel")->activeInHierarchy());
        EXPECT_EQ(Overflowing(), 0) << "the welcome back";
        EXPECT_EQ(Collisions(TopPanel()), "") << "the welcome back";
        Tap(popups + "/Offline/Panel/Window/Collect");
        EXPECT_EQ(Overflowing(), 0) << "the kitchens";
        EXPECT_EQ(Collisions(safeArea + "/TopBar"), "") << "the top bar";
        EXPECT_EQ(Collisions(safeArea + "/BottomBar"), "") << "the bottom bar";
        EXPECT_EQ(Collisions(content), "") << "the kitchens";
        // Every panel a player opens from the restaurant, each closed again with Escape.
        for (const std::string& control :
             {FloorPath(0) + "/LevelButton", elevatorPath + "/LevelButton", restaurantPath + "/LevelButton",
              FloorPath(0) + "/ManagerSlot/Empty", bottomBar + "/Managers", bottomBar + "/Boost", shopButton,
              boostBadge, settingsButton}) {
            Tap(control);
            EXPECT_EQ(Overflowing(), 0) << "the panel of " << control;
            EXPECT_EQ(Collisions(TopPanel()), "") << "the panel of " << control;
            Input::PressKey(Key::Escape);
            app->RunFrames(2);
        }
        // The earlier games, with the longest row there is: the same large game kept by an import.
        const std::string key = TuningAsset::Load("config.json")->general.dataName;
        store.SetString(key + ".beforeImport", store.GetString(key));
        store.SetInt(key + ".beforeImport.format", store.GetInt(key + ".format", 1));
        store.SetString(key + ".beforeImport.time", Clock::NowText());
        Tap(settingsButton);
        Tap(settingsPanel + "/Box/Earlier");
        ASSERT_TRUE(Finger::Shown(*app, popups + "/Earlier/Box/Game0"));
        EXPECT_EQ(Overflowing(), 0) << "the earlier games";
        EXPECT_EQ(Collisions(popups + "/Earlier"), "") << "the earlier games";
        Input::PressKey(Key::Escape), app->RunFrames(2);
        Input::PressKey(Key::Escape), app->RunFrames(2);
        // A purchase's question, the rating prompt and a video's "stop?".
        Tap(shopButton);
        Tap(popups + "/Shop/Panel/Window/Cash");
        Tap(popups + "/Shop/Panel/Window/List/Content/Cash/Row0/Buy");
        EXPECT_EQ(Overflowing(), 0) << "the question";
        EXPECT_EQ(Collisions(TopPanel()), "") << "the question";
        Input::PressKey(Key::Escape), app->RunFrames(2);
        Input::PressKey(Key::Escape), app->RunFrames(2);
        app->scene()->Find(ratingPopup)->GetComponent<Rating>()->Show(true);
        EXPECT_EQ(Overflowing(), 0) << "the rating prompt";
        EXPECT_EQ(Collisions(TopPanel()), "") << "the rating prompt";
        Input::PressKey(Key::Escape), app->RunFrames(2);
        Tap(boostBadge);
        Tap(boostWatch);
        Input::PressKey(Key::Escape), app->RunFrames(2);
        ASSERT_NE(app->scene()->Find(houseAd + "/Card/Question"), nullptr);
        EXPECT_EQ(Overflowing(), 0) << "the video's question";
        EXPECT_EQ(Collisions(houseAd + "/Card/Question"), "") << "the video's question";
        TearDown();
    }
}

TEST_F(ExtrasScreens, EveryLabelFitsItsBoxAndKeepsClearOfItsNeighboursAtTheAuthoredTextSize) { CheckEveryPanel(100); }

TEST_F(ExtrasScreens, EveryLabelFitsItsBoxAndKeepsClearOfItsNeighboursAt150PercentText) { CheckEveryPanel(150); }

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

TEST_F(ExtrasScreens, DISABLED_SecondHalfHourPictures) {
    auto shot = [&](const std::string& name) { Capture("feel24_" + name + ".png"); };
    Open(12, 9.11e3, 150, "scientific");
    shot("main150");
    for (const auto& [control, name] :
         {std::pair<std::string, std::string>{restaurantPath + "/LevelButton", "restaurant150"},
          {FloorPath(0) + "/LevelButton", "kitchen150"}, {FloorPath(2) + "/ManagerSlot/Empty", "manager150"},
          {bottomBar + "/Managers", "overview150"}, {boostBadge, "boost150"}, {settingsButton, "settings150"},
          {shopButton, "shop150"}}) {
        Tap(control);
        shot(name);
        Input::PressKey(Key::Escape);
        app->RunFrames(2);
    }
    Tap(shopButton);
    Tap(popups + "/Shop/Panel/Window/Cash");
    shot("shop_scrolled");
    Input::PressKey(Key::Escape);
    app->RunSeconds(3);
    Tap(boostBadge);
    Tap(boostWatch);
    Input::PressKey(Key::Escape);
    shot("video_question150");
    TearDown();
    Open(110, 1.2345e17);
    app->scene()->Find(column)->GetComponent<ScrollView>()->ScrollTo(1e9);
    shot("floor100");
    // Quick hand-ins: the pops rise side by side, off the buttons.
    app->scene()->Find(column)->GetComponent<ScrollView>()->ScrollTo(0);
    auto* counter = app->scene()->Find(restaurantPath)->GetComponent<RestaurantController>();
    for (double cash : {12.2e3, 18.4e6, 9.2e6, 23.8e6}) counter->SetCash(cash), app->RunFrames(8);
    shot("cash_pops");
    // The first hire pressed without the cash for it: the video hire is pointed at and told.
    std::erase(DataManager::Instance()->database.tutorialCompleted, 6);
    Tap(FloorPath(3) + "/ManagerSlot/Empty");
    DataManager::Instance()->database.cash = 50;
    Tap(popups + "/ManagerPopup/Panel/Window/Hire");
    shot("free_hire_hint");
}

TEST_F(ExtrasScreens, AScreenshotShowsTheGameWithoutTheKeyboardRing) {
    Open(2, 100);
    for (int i = 0; i < 3; ++i) Input::PressKey(Key::Tab), app->RunFrames(1);
    ASSERT_NE(app->focus().Focused(*app), nullptr);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string ringed = GameFixture::TempFolder() + "ring_on.png", plain = GameFixture::TempFolder() + "ring_off.png";
    ASSERT_TRUE(backend->CaptureScreenshot(ringed));
    app->focus().Clear();
    ASSERT_TRUE(backend->CaptureScreenshot(plain));
    EXPECT_FALSE(bytes(plain).empty());
    EXPECT_EQ(bytes(ringed), bytes(plain));
}
