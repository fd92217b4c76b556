#pragma once
// The running game: the current scene, the frame loop, scene switching, the application's
// life events (background, closing) and pointer input routed to the topmost control.
#include <future>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Event.h"
#include "platform/KeyboardFocus.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

class PointerHandler;

// A scene being loaded while another plays; it becomes the current scene on the first
// frame after `allowSceneActivation` is set.
struct SceneLoadOperation {
    std::string name;
    float progress = 0;                 // 0.9 once loaded and waiting, 1 when active
    bool allowSceneActivation = false;
    bool isDone = false;
    std::string error;                  // why the scene could not be loaded
};

class Application {
public:
    struct Settings {
        std::string dataFolder = "data";    // scenes, tuning, art
        std::string writableFolder = ".";   // screenshots and other files the game writes
        double autosaveSeconds = 30;        // seconds of play between saves (0: never)
    };

    Application(Backend& backend, PreferenceStore& store, Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    Backend& backend() { return device; }
    PreferenceStore& store() { return preferences; }
    const Settings& settings() const { return config; }
    std::string DataPath(const std::string& relative) const;

    // ---- scenes ----
    Scene* scene() { return active.get(); }
    // Replaces the current scene with data/scenes/<name>.json and starts it. Throws
    // JsonIO::Error naming the file when it cannot be loaded.
    void LoadScene(const std::string& name);
    SceneLoadOperation& LoadSceneAsync(const std::string& name);
    // A scene read ahead (to report a broken file early): the next LoadSceneAsync of `name`
    // takes it instead of reading the file again.
    void Preload(const std::string& name, std::unique_ptr<Scene> scene);
    // The same for a scene still to be read (a deferred std::async) or being read on another
    // thread: the loading frames go on meanwhile without reading the file themselves, and the
    // scene is taken on the first frame after FinishPreload() or after the thread is done (a
    // deferred one left unread is read when the loading operation is allowed to activate).
    // A fault in reading it is thrown out of FinishPreload() or that Frame(), as LoadScene()
    // throws it.
    void Preload(const std::string& name, std::future<std::unique_ptr<Scene>> reading);
    // Reads the scene ahead now (or waits for it); throws what reading it threw.
    void FinishPreload();

    // ---- loop ----
    void Frame();
    void RunFrames(long long frames);
    void RunSeconds(double seconds);      // whole frames until `seconds` of game time passed
    void Run();                           // until the game is closed
    bool quitting() const { return hasQuit; }
    // Background (paused) and return; no frames run in the background.
    void SetBackground(bool background);
    bool inBackground() const { return background; }
    // Closing the game: every component hears of it, then the loop ends.
    void Quit();

    // ---- pointer ----
    // Heard at every press, before the press goes to what lies under it.
    Event<Vec2> onPointerDown;
    void PointerDown(Vec2 canvasPoint);
    void PointerMove(Vec2 canvasPoint);
    void PointerUp(Vec2 canvasPoint);
    void Scroll(Vec2 canvasPoint, float amount);
    // A press and release at one point. False when nothing there takes presses.
    bool Tap(Vec2 canvasPoint);
    // The topmost object under the point that takes or blocks presses; beside a control
    // smaller than a finger, within its FingerBox, the nearest control.
    GameObject* HitTest(Vec2 canvasPoint) const;
    // Where a control takes presses: its rectangle, grown about its middle to at least
    // Canvas::fingerSize each way.
    static CanvasRect FingerBox(const GameObject& control);
    // The handler that every turn of the wheel at the point reaches, however far the content
    // of `view` (a scrolled view) is scrolled, for as long as nothing else in the scene changes:
    // the view takes the point, nothing drawn after it takes or reaches it, and nothing inside
    // it takes the wheel on the way up. Null when that does not hold: then each turn needs
    // a press test of its own (Scroll).
    PointerHandler* SteadyWheelAt(Vec2 canvasPoint, const GameObject& view) const;

    // ---- keyboard ----
    KeyboardFocus& focus() { return keyboard; }

    // ---- screen ----
    // How many times the backend's safe area has been seen to change, asked once a frame
    // before the scene's: what follows the area looks at this count, not at the backend.
    unsigned safeAreaChanges() const { return safeAreaSerial; }

private:
    void SwitchTo(std::unique_ptr<Scene> next);
    void FitCanvas();
    void NoteSafeArea();
    PointerHandler* HandlerAt(GameObject* object, bool forDrag) const;
    // What the press test saw of an object whose insides it did not look at.
    struct Sealed {
        long order = -1;       // its place in the walk; -1 when the walk never reached it
        bool takes = false;    // it takes the point itself
        bool later = false;    // something after it in the walk takes or reaches the point
    };
    // The press test; with `sealed`, the insides of that object are left out and what was
    // seen of it goes to `seen`.
    GameObject* Search(Vec2 canvasPoint, const GameObject* sealed, Sealed* seen) const;

    Backend& device;
    PreferenceStore& preferences;
    Settings config;
    std::unique_ptr<Scene> active;
    std::unique_ptr<SceneLoadOperation> loading;
    std::unique_ptr<Scene> loaded;
    std::string preloadedName;
    std::unique_ptr<Scene> preloaded;
    std::future<std::unique_ptr<Scene>> preloading;
    bool hasQuit = false;
    bool background = false;

    KeyboardFocus keyboard;
    GameObject* pressedObject = nullptr;
    PointerHandler* pressed = nullptr;
    PointerHandler* dragging = nullptr;
    Vec2 pointerStart{}, pointerLast{};

    CanvasRect safeAreaSeen{};
    bool safeAreaKnown = false;
    unsigned safeAreaSerial = 0;
};
