// The game in the browser: the same scenes and game code as the desktop, on the web backend.
// The page (platform/web/site/) starts it once it holds the store's lock, so a second tab on
// the same address is refused instead of writing over this one's save.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Assets/Scripts/GameRegistry.h"
#include "platform/Application.h"
#include "platform/Json.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Time.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebPreferenceStore.h"

EM_JS(void, web_fatal, (const char* message), { ChefWeb.fatal(UTF8ToString(message)); });
EM_JS(void, web_answer_rect, (float x, float y, float w, float h), { ChefWeb.answer = [x, y, w, h]; });
EM_JS(void, web_flush, (), { ChefWeb.flush(); });
EM_JS(void, web_answer_text, (const char* text), { ChefWeb.answer = UTF8ToString(text); });

namespace {

struct WebGame {
    WebPreferenceStore store{"chefstack/prefs"};
    WebBackend backend;
    std::unique_ptr<Application> app;
};
WebGame* game = nullptr;

// The first active object whose path ends with `suffix` ("/Floor1/CookButton").
GameObject* FindBySuffix(GameObject& object, const std::string& suffix) {
    if (!object.activeSelf() || object.destroyed()) return nullptr;
    std::string path = object.Path();
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) return &object;
    for (auto& child : object.Children())
        if (GameObject* found = FindBySuffix(*child, suffix)) return found;
    return nullptr;
}
GameObject* Find(const char* suffix) {
    Scene* scene = game && game->app ? game->app->scene() : nullptr;
    if (!scene) return nullptr;
    for (auto& root : scene->Roots())
        if (GameObject* found = FindBySuffix(*root, suffix)) return found;
    return nullptr;
}

// The browser calls once a display refresh; the game's frame rate (30 with the battery saver
// on, else 60) skips some of them. A few milliseconds of slack keep a 60 Hz display at every
// frame for 60 and every other frame for 30; game time follows the clock either way.
double lastRun = 0;
constexpr double slackMs = 4;

void Frame() {
    if (!game || !game->app) return;
    double now = emscripten_get_now();
    if (Time::targetFrameRate > 0 && now - lastRun < 1000.0 / Time::targetFrameRate - slackMs) return;
    lastRun = now;
    try {
        game->app->Frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        web_fatal(e.what());
    }
}

}  // namespace

extern "C" {

// Page events: pointer in device pixels of the canvas, the page hidden or shown, keys.
EMSCRIPTEN_KEEPALIVE void chef_event(int kind, float x, float y, float amount) {
    WebBackend::Queue(static_cast<WebBackend::EventKind>(kind), x, y, amount);
}
// The page is going away: save now, as the desktop does when it goes to the background.
EMSCRIPTEN_KEEPALIVE void chef_hide_now() {
    if (game && game->app) game->app->SetBackground(true);
}
EMSCRIPTEN_KEEPALIVE void chef_show_now() {
    WebBackend::Queue(WebBackend::EventKind::Shown, 0, 0);
}
// For the page's tests and tools: the current scene's name, an object's rectangle in device
// pixels (x, y from the upper left), a label's text.
EMSCRIPTEN_KEEPALIVE void chef_scene_name() {
    Scene* scene = game && game->app ? game->app->scene() : nullptr;
    web_answer_text(scene ? scene->name.c_str() : "");
}
EMSCRIPTEN_KEEPALIVE void chef_locate(const char* suffix) {
    GameObject* object = Find(suffix);
    if (!object || !object->hasRect) {
        web_answer_rect(-1, -1, 0, 0);
        return;
    }
    CanvasRect r = game->backend.canvasView().ToScreenRect(object->WorldRect());
    web_answer_rect(r.x, r.y, r.width, r.height);
}
EMSCRIPTEN_KEEPALIVE void chef_text(const char* suffix) {
    GameObject* object = Find(suffix);
    Label* label = object ? object->GetComponent<Label>() : nullptr;
    web_answer_text(label ? label->text().c_str() : "");
}

// Draws the current scene `frames` times and answers the mean milliseconds a frame took,
// the page's raster included (it is read back once at the end, which waits for it).
EMSCRIPTEN_KEEPALIVE void chef_draw_bench(int frames) {
    Scene* scene = game && game->app ? game->app->scene() : nullptr;
    if (!scene || frames <= 0) {
        web_answer_rect(-1, 0, 0, 0);
        return;
    }
    double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) game->backend.Draw(*scene);
    web_flush();
    web_answer_rect(static_cast<float>((emscripten_get_now() - start) / frames), 0, 0, 0);
}

EMSCRIPTEN_KEEPALIVE void chef_start() {
    if (game) return;
    GameRegistry::RegisterAll();
    game = new WebGame();
    Application::Settings settings;
    settings.dataFolder = "/data";
    settings.writableFolder = "/tmp";
    game->app = std::make_unique<Application>(game->backend, game->store, settings);
    try {
        // The loading scene reads the game scene behind its splash; a broken scene is told here.
        SceneLoader::LoadFile(game->app->DataPath("scenes/Game.json"));
        game->app->LoadScene("Loading");
    } catch (const std::exception& e) {
        web_fatal(e.what());
        return;
    }
    emscripten_set_main_loop(Frame, 0, false);
}

}  // extern "C"

int main() { return 0; }
