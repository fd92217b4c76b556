#include "platform/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/PointerHandler.h"
#include "platform/SceneLoader.h"
#include "platform/ScrollView.h"
#include "platform/Time.h"

namespace {
Application* current = nullptr;
// A press that moves further than this (canvas units) becomes a drag.
constexpr float dragThreshold = 24;
}  // namespace

// Keeps references to the backend and the store, so both must outlive the application.
Application::Application(Backend& backend, PreferenceStore& store, Settings settings)
    : device(backend), preferences(store), config(std::move(settings)) {
    current = this;
    PreferenceStore::SetCurrent(&preferences);
    Time::Reset();
}

Application::~Application() {
    // The global scene pointer is cleared before the scene is destroyed, and only if it is still
    // this one. Likewise `current` is left alone when a newer application has taken it.
    if (active && Scene::Current() == active.get()) Scene::SetCurrent(nullptr);
    active.reset();
    if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

std::string Application::DataPath(const std::string& relative) const { return config.dataFolder + "/" + relative; }

// ---- scenes ----

void Application::LoadScene(const std::string& name) {
    // The file is read in full before the switch, so a load that throws leaves the present scene
    // playing.
    SwitchTo(SceneLoader::LoadFile(DataPath("scenes/" + name + ".json")));
}

// Only records the request; Frame does the reading. A second call destroys the earlier operation,
// so a reference to that one must no longer be used, and drops any scene already loaded for it.
SceneLoadOperation& Application::LoadSceneAsync(const std::string& name) {
    loading = std::make_unique<SceneLoadOperation>();
    loading->name = name;
    loaded.reset();
    return *loading;
}

void Application::Preload(const std::string& name, std::unique_ptr<Scene> scene) {
    preloadedName = name;
    preloaded = std::move(scene);
    preloading = {};
}

void Application::Preload(const std::string& name, std::future<std::unique_ptr<Scene>> reading) {
    preloadedName = name;
    preloaded.reset();
    preloading = std::move(reading);
}

void Application::FinishPreload() {
    // get() empties the future even when it throws, so a second call does nothing.
    if (preloading.valid()) preloaded = preloading.get();
}

void Application::SwitchTo(std::unique_ptr<Scene> next) {
    pressed = dragging = nullptr;
    pressedObject = nullptr;
    keyboard.Clear();
    Scene::SetCurrent(nullptr);
    active.reset();
    active = std::move(next);
    Scene::SetCurrent(active.get());
    FitCanvas();
    active->StartScene();
}

void Application::FitCanvas() {
    // The scene's canvas (a root named "Canvas") takes the window's shape; everything on it is
    // anchored, so the bars follow its edges.
    Vec2 size = device.CanvasSize();
    for (auto& root : active->Roots())
        if (root->name == "Canvas" && root->hasRect && !(root->RectSize() == size)) root->SetRectSize(size);
}

void Application::NoteSafeArea() {
    CanvasRect area = device.SafeArea();
    if (safeAreaKnown && area == safeAreaSeen) return;
    safeAreaSeen = area;
    safeAreaKnown = true;
    ++safeAreaSerial;
}

// ---- loop ----

void Application::Frame() {
    MainThread::Drain();
    device.PollEvents(*this);
    if (hasQuit || background) return;
    if (active) FitCanvas();
    NoteSafeArea();
    if (active) keyboard.HandleKeys(*this);
    if (active) active->Frame(device.NextFrameTime());
    Input::EndFrame();
    if (loading && !loading->isDone) {
        bool readingAhead = preloading.valid() && preloadedName == loading->name;
        if (readingAhead) {
            // Read on another thread: taken once done. Still to be read: read when it is wanted.
            auto state = preloading.wait_for(std::chrono::seconds(0));
            if (state == std::future_status::ready || (state == std::future_status::deferred && loading->allowSceneActivation)) {
                FinishPreload();
                readingAhead = false;
            }
        }
        if (!loaded && loading->error.empty() && preloaded && preloadedName == loading->name) {
            loaded = std::move(preloaded);
            loading->progress = 0.9f;
        }
        if (!loaded && loading->error.empty() && !readingAhead) {
            try {
                loaded = SceneLoader::LoadFile(DataPath("scenes/" + loading->name + ".json"));
                loading->progress = 0.9f;
            } catch (const JsonIO::Error& e) {
                loading->error = e.what();
                Log::Error(std::string("cannot load scene: ") + e.what());
            }
        }
        if (loaded && loading->allowSceneActivation && device.ReadyToShow()) {
            loading->progress = 1;
            loading->isDone = true;
            SwitchTo(std::move(loaded));
        }
    }
    if (active) device.Draw(*active);
}

void Application::RunFrames(long long frames) {
    for (long long i = 0; i < frames && !hasQuit; ++i) Frame();
}

void Application::RunSeconds(double seconds) {
    // Game time moves in whole frames, so the loop can end up to one frame past `seconds`.
    double end = Time::time + seconds;
    while (!hasQuit && Time::time < end) Frame();
}

void Application::Run() {
    while (!hasQuit) Frame();
}

void Application::SetBackground(bool value) {
    if (value == background || hasQuit) return;
    background = value;
    if (active) active->Pause(value);
}

void Application::Quit() {
    if (hasQuit) return;
    if (active) active->Quit();
    hasQuit = true;
}

// ---- pointer ----

namespace {
// The finger box around a control's rectangle `r`.
CanvasRect FingerBoxAround(const CanvasRect& r) {
    float w = std::max(r.width, Canvas::fingerSize), h = std::max(r.height, Canvas::fingerSize);
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}
}  // namespace

CanvasRect Application::FingerBox(const GameObject& control) { return FingerBoxAround(control.WorldRect()); }

namespace {

CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

GameObject* Application::HitTest(Vec2 point) const { return Search(point, nullptr, nullptr); }

GameObject* Application::Search(Vec2 point, const GameObject* sealed, Sealed* seen) const {
    if (!active) return nullptr;
    GameObject* top = nullptr;
    long topOrder = -1, order = 0;
    // The controls whose finger box (beyond their picture) holds the point.
    struct Reach {
        GameObject* control;
        long order;
        float distance;
    };
    std::vector<Reach> reach;
    CanvasRect everywhere{-1e9f, -1e9f, 2e9f, 2e9f};
    // Where each object is, worked out on the way down from its parent's, and only for the
    // objects on the way to a control.
    struct Place {
        const GameObject& object;
        const Place* parent;
        mutable GameObject::Placement value{};
        mutable bool known = false;
        const GameObject::Placement* Get() const {
            if (!known) {
                value = object.PlaceUnder(parent ? parent->Get() : nullptr);
                known = true;
            }
            return &value;
        }
    };
    // Later in the tree is drawn later, so the last hit is the topmost.
    auto visit = [&](auto& self, GameObject& o, const CanvasRect& clip, const Place* parentPlace) -> void {
        // Nothing under an object without a hit part can take the press.
        if (!o.activeSelf() || o.destroyed() || !o.MayTakePointer()) return;
        ++order;
        CanvasRect inside = clip;
        Place place{o, parentPlace};
        if (o.hasRect) {
            bool button = false, takes = false, scrolls = false, pictureSeen = false;
            for (auto& c : o.Components()) {
                signed char kind = GameObject::HitKindOf(*c);
                if (kind & GameObject::TakesPresses) takes = true;
                if (kind & GameObject::Control) button = true;
                if (kind & GameObject::Scrolls) scrolls = true;
                if ((kind & GameObject::Picture) && !pictureSeen) {   // the object's first picture says
                    pictureSeen = true;
                    auto& image = static_cast<const Image&>(*c);
                    if (image.raycastTarget() && image.enabled) takes = true;
                }
            }
            if (!takes && !button && !scrolls) {
                for (auto& child : o.Children()) self(self, *child, inside, &place);
                return;
            }
            CanvasRect r = o.WorldRectUnder(parentPlace ? parentPlace->Get() : nullptr);
            if (takes && r.Contains(point)) {
                top = &o;
                topOrder = order;
            }
            if (&o == sealed) {
                seen->order = order;
                seen->takes = top == &o;
                return;   // what lies under it is not looked at
            }
            if (button) {
                CanvasRect box = Intersect(FingerBoxAround(r), clip);   // r is the control's rectangle
                if (box.Contains(point)) {
                    float dx = point.x - (r.x + r.width / 2), dy = point.y - (r.y + r.height / 2);
                    reach.push_back({&o, order, dx * dx + dy * dy});
                }
            }
            // Scrolled content outside its viewport is not drawn, so it takes no presses.
            if (scrolls) {
                if (!r.Contains(point)) return;
                inside = Intersect(clip, r);
            }
        }
        for (auto& child : o.Children()) self(self, *child, inside, &place);
    };
    for (auto& root : active->Roots()) visit(visit, *root, everywhere, nullptr);   // a root has no parent
    if (seen) {
        // Whether anything drawn after the sealed object takes the point or reaches it.
        seen->later = topOrder > seen->order;
        for (const Reach& r : reach)
            if (r.order > seen->order) seen->later = true;
    }
    // A press on a control's own picture is that control's (unless it is a backdrop and the
    // press lies within the finger box of a control on it); a press beside a small control,
    // within its finger box, is the nearest such control's, unless something drawn above it
    // takes the press.
    bool topIsControl = top && top->GetComponent<Button>();
    auto above = [&](const Reach& r) {
        if (r.order <= topOrder) return false;
        if (!topIsControl) return true;
        for (const GameObject* o = r.control->parent(); o; o = o->parent())
            if (o == top) return true;
        return false;
    };
    const Reach* nearest = nullptr;
    for (const Reach& r : reach)
        if (above(r) && (!nearest || r.distance < nearest->distance)) nearest = &r;
    return nearest ? nearest->control : top;
}

PointerHandler* Application::SteadyWheelAt(Vec2 point, const GameObject& view) const {
    // The view must take the point itself, and nothing drawn after it may take or reach it:
    // then every press test there ends on the view or on something inside it, wherever its
    // content is scrolled.
    Sealed seen;
    Search(point, &view, &seen);
    if (seen.order < 0 || !seen.takes || seen.later) return nullptr;
    // ... and nothing inside it may take the wheel first on the way up to the view.
    auto dragsInside = [&](auto& self, const GameObject& o) -> bool {
        if (!o.activeSelf() || o.destroyed() || !o.MayTakePointer()) return false;
        for (auto& c : o.Components())
            if (GameObject::HitKindOf(*c) & GameObject::TakesPresses)
                if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->WantsDrag()) return true;
        for (auto& child : o.Children())
            if (self(self, *child)) return true;
        return false;
    };
    for (auto& child : view.Children())
        if (dragsInside(dragsInside, *child)) return nullptr;
    return HandlerAt(const_cast<GameObject*>(&view), true);
}

// Climbs from the object to its ancestors, nearest first. With forDrag it passes over handlers
// that do not want drags, so a drag begun on a button can reach a list that contains it.
PointerHandler* Application::HandlerAt(GameObject* object, bool forDrag) const {
    for (GameObject* o = object; o; o = o->parent())
        for (auto& c : o->Components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
                if (!forDrag || h->WantsDrag()) return h;
    return nullptr;
}

void Application::PointerDown(Vec2 point) {
    pointerStart = pointerLast = point;
    dragging = nullptr;
    // A player back on the pointer has no more use for the keyboard's ring.
    keyboard.Clear();
    onPointerDown.Invoke(point);
    pressedObject = HitTest(point);
    pressed = HandlerAt(pressedObject, false);
    if (pressed) pressed->OnPointerDown(point);
}

void Application::PointerMove(Vec2 point) {
    Vec2 delta = point - pointerLast;
    pointerLast = point;
    if (!pressedObject && !dragging) return;
    if (!dragging) {
        Vec2 moved = point - pointerStart;
        // Measured from the press, not from the last move: 15 across and 15 down is about 21.2 and
        // stays a press, 20 and 15 is 25 and becomes a drag.
        if (std::hypot(moved.x, moved.y) < dragThreshold) return;
        dragging = HandlerAt(pressedObject, true);
        // With no handler that wants the drag, the press stays as it is and can still end as a
        // click.
        if (!dragging) return;
        // The drag takes over, so the pressed control is released as not inside.
        if (pressed && pressed != dragging) pressed->OnPointerUp(point, false);
        pressed = nullptr;
        // The first drag step carries the whole way from the press, so the distance covered below
        // the threshold is not lost.
        delta = moved;
    }
    dragging->OnDrag(delta);
}

void Application::PointerUp(Vec2 point) {
    if (dragging) {
        dragging->OnEndDrag();
    } else if (pressed) {
        // The release counts as inside only if the same object is still the topmost one under the
        // pointer. A finished drag takes the other branch and never clicks.
        bool inside = pressedObject && !pressedObject->destroyed() && HitTest(point) == pressedObject;
        pressed->OnPointerUp(point, inside);
    }
    pressed = dragging = nullptr;
    pressedObject = nullptr;
}

void Application::Scroll(Vec2 point, float amount) {
    if (PointerHandler* h = HandlerAt(HitTest(point), true)) h->OnScroll(amount);
}

bool Application::Tap(Vec2 point) {
    PointerDown(point);
    // Read before the release, because PointerUp clears `pressed`.
    bool taken = pressed != nullptr;
    PointerUp(point);
    return taken;
}
