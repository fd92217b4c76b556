/*
 * Owns a tree of objects and drives their components from waking to removal. AwakeTree wakes
 * components and queues them in pendingStart; StartPending starts those whose objects are shown
 * and moves the ones that want updates into updating, which Frame walks. Both lists hold plain
 * pointers into the tree that roots owns, so Destroy takes components out of them at once but only
 * marks the objects. RemoveDestroyed frees the marked objects as the last step of a frame.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Time.h"

namespace {
Scene* current = nullptr;
std::atomic<unsigned long long> scenesMade{0};   // scenes may be read on a loading thread

}  // namespace

Scene::Scene(std::string sceneName) : name(std::move(sceneName)), serial(++scenesMade) {}

Scene::~Scene() {
    // Only the current scene clears the pointer, so destroying an old scene after its successor
    // was set leaves the successor in place.
    if (current == this) current = nullptr;
    // Components go before the scheduler so no coroutine outlives what it uses.
    roots.clear();
}

Scene* Scene::Current() { return current; }
void Scene::SetCurrent(Scene* scene) { current = scene; }

// ---- objects ----

GameObject* Scene::CreateObject(const std::string& objectName, GameObject* parent) {
    auto object = std::make_unique<GameObject>(objectName);
    GameObject* raw = object.get();
    raw->ownerScene = this;
    raw->parentObject = parent;
    raw->inHierarchy = !parent || parent->inHierarchy;
    if (parent) parent->children.push_back(std::move(object));
    else roots.push_back(std::move(object));
    // Told only once the new object is in the list, so a listener that counts children sees it.
    if (parent)
        for (auto& c : parent->components) c->OnTransformChildrenChanged();
    return raw;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
    // 1. The object tree, with components of the same types.
    std::vector<std::pair<const GameObject*, GameObject*>> objects;
    // Copies parents before their children and notes each original with its copy. Components are
    // added directly, without Awake, because their fields are not filled in yet; their order is
    // kept, so one index serves both sides in step 3.
    std::function<std::unique_ptr<GameObject>(const GameObject&, GameObject*)> clone =
        [&](const GameObject& from, GameObject* copyParent) {
            auto copy = std::make_unique<GameObject>(from.name);
            copy->localEulerAngles = from.localEulerAngles;
            copy->localScale = from.localScale;
            copy->hasRect = from.hasRect;
            copy->rect = from.rect;
            copy->freePosition = from.FreePosition();
            copy->active = from.active;
            copy->ownerScene = this;
            copy->parentObject = copyParent;
            objects.emplace_back(&from, copy.get());
            for (auto& c : from.components) {
                auto made = ComponentRegistry::Create(ComponentRegistry::NameOf(*c));
                made->owner = copy.get();
                made->enabled = c->enabled;
                if (GameObject::MayTakePresses(*made)) ++copy->hitParts;
                copy->components.push_back(std::move(made));
            }
            for (auto& child : from.children)
                if (!child->isDestroyed) {
                    copy->children.push_back(clone(*child, copy.get()));
                    // Each object's count covers its whole subtree: one part of its own and two
                    // children with 2 each make 5.
                    copy->hitParts += copy->children.back()->hitParts;
                }
            return copy;
        };
    auto root = clone(original, parent);
    GameObject* raw = root.get();
    // 2. Place it, so that paths out of the copy resolve as they did from the original.
    if (parent) parent->children.push_back(std::move(root));
    else roots.push_back(std::move(root));
    if (parent) parent->AddHitParts(raw->hitParts);
    // Cloning copied only each object's own active flag; the state that depends on its parents
    // must be settled before activeInHierarchy() is asked below.
    raw->RefreshHierarchy();
    // 3. Authored fields, with references into the original pointing into the copy.
    for (auto& [from, to] : objects)
        for (std::size_t i = 0; i < from->components.size(); ++i) {
            // Fields travel through JSON: the original's Bind writes them and the copy's Bind
            // reads them back. This waits until the whole tree exists, since a field of the first
            // object may refer to the last.
            JsonIO::Json fields = JsonIO::Json::object();
            FieldBinder writer(fields, *const_cast<GameObject*>(from), &original);
            from->components[i]->Bind(writer);
            FieldBinder reader(fields, *to, to->Path());
            to->components[i]->Bind(reader);
        }
    // 4. Its components come alive now when the scene runs.
    if (isRunning && raw->activeInHierarchy()) AwakeTree(raw);
    if (parent)
        for (auto& c : parent->components) c->OnTransformChildrenChanged();
    return raw;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->isDestroyed) return;
    // Taken before any callback runs, as an OnDisable or OnDestroy could change the state.
    bool wasActive = object->activeInHierarchy();
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components) {
            if (wasActive && c->awoken && o->activeInHierarchy()) c->OnDisable();
            if (c->awoken) c->OnDestroy();
            timedSteps.StopAll(c.get());
            // The flag spares a search of the list for components that are not queued.
            if (c->startQueued) std::erase(pendingStart, c.get());
            c->startQueued = false;
            // Left as a gap, not erased: an Update may be destroying this very object while
            // the frame walks the list, and erasing would skip the next component's Update.
            std::replace(updating.begin(), updating.end(), c.get(), static_cast<Component*>(nullptr));
        }
        for (auto& child : o->children) stack.push_back(child.get());
    }
    // Mark after the calls above so OnDisable still sees an active hierarchy.
    stack.push_back(object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->isDestroyed = true;
        for (auto& child : o->children) stack.push_back(child.get());
    }
    anyDestroyed = true;
    if (object->parentObject)
        for (auto& c : object->parentObject->components) c->OnTransformChildrenChanged();
}

// "Game/Elevator/SendButton" looks for a root named "Game" and asks it for "Elevator/SendButton".
// Roots may share a name, so a miss under one goes on to the next.
GameObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& root : roots) {
        if (root->name != first || root->isDestroyed) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// ---- loop ----

void Scene::AwakeTree(GameObject* object) {
    // A hidden object keeps its whole subtree asleep until OnActivated brings the walk back here.
    if (!object->active || object->isDestroyed) return;
    // Walked by index because an Awake may add components or children, and a growing vector would
    // invalidate iterators.
    for (std::size_t i = 0; i < object->components.size(); ++i) {
        Component* c = object->components[i].get();
        if (c->awoken) continue;
        // Set before the call, so an Awake that leads back into this walk does not wake the
        // component twice.
        c->awoken = true;
        c->Awake();
        c->OnEnable();
        OnAttached(c);
    }
    for (std::size_t i = 0; i < object->children.size(); ++i) AwakeTree(object->children[i].get());
}

void Scene::OnAttached(Component* component) {
    // A flag, not a search of the list: a scene of many floors attaches tens of thousands.
    if (component->started || component->startQueued) return;
    component->startQueued = true;
    pendingStart.push_back(component);
}

void Scene::OnActivated(GameObject* object) { AwakeTree(object); }

void Scene::StartScene() {
    if (isRunning) return;
    // Set before the walk, so that a copy instantiated from an Awake is woken at once too.
    isRunning = true;
    for (std::size_t i = 0; i < roots.size(); ++i) AwakeTree(roots[i].get());
    StartPending();
}

void Scene::StartPending() {
    // A Start may create objects whose components join the list; they start in this pass too.
    for (std::size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i];
        if (c->started || !c->gameObject().activeInHierarchy()) continue;
        // Set before the call, so OnAttached does not queue the component again while its Start
        // runs.
        c->started = true;
        c->Start();
        if (c->wantsUpdate) updating.push_back(c);
    }
    // Hidden ones join again when their object is shown (GameObject::NotifyEnabled).
    std::erase_if(pendingStart, [](Component* c) {
        // startQueued must be cleared on leaving, or OnAttached would refuse the component later.
        // One passed over while hidden, then shown by a later Start in the same pass, is active
        // but not started, so it stays for the next pass.
        bool leaves = c->started || !c->gameObject().activeInHierarchy();
        if (leaves) c->startQueued = false;
        return leaves;
    });
}

void Scene::Frame(float deltaTime) {
    // The clock moves first, so Starts, Updates and timed steps of this frame all read the same
    // new time.
    Time::deltaTime = deltaTime;
    Time::time += deltaTime;
    ++Time::frameCount;
    StartPending();
    for (std::size_t i = 0; i < updating.size(); ++i) {
        Component* c = updating[i];
        // Null marks a component destroyed since the last removal. Disabled or hidden ones keep
        // their place and are merely passed over.
        if (c && c->enabled && c->gameObject().activeInHierarchy()) c->Update();
    }
    timedSteps.Resume(Time::frameCount, Time::time);
    // Last, because objects destroyed by a Start, an Update or a timed step must stay in memory
    // until those walks are over.
    if (anyDestroyed) RemoveDestroyed();
}

// Visits an object's components before its children. Woken components are called even if their
// object is now hidden; those never woken are left out. Indexes allow the call to add components
// or children.
void Scene::ForEachComponent(const std::function<void(Component&)>& call) {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i)
            if (o.components[i]->awoken) call(*o.components[i]);
        for (std::size_t i = 0; i < o.children.size(); ++i)
            if (!o.children[i]->isDestroyed) visit(*o.children[i]);
    };
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (!roots[i]->isDestroyed) visit(*roots[i]);
}

void Scene::Pause(bool paused) {
    ForEachComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::Quit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::RemoveDestroyed() {
    anyDestroyed = false;
    // The gaps left by Destroy can close now that Frame's walk by index is over.
    std::erase(updating, nullptr);
    std::function<void(std::vector<std::unique_ptr<GameObject>>&, GameObject*)> sweep =
        [&](std::vector<std::unique_ptr<GameObject>>& list, GameObject* parent) {
            std::erase_if(list, [&](const std::unique_ptr<GameObject>& o) {
                if (!o->isDestroyed) return false;
                // Read before the erase frees the object. Its count covers its subtree, so one
                // subtraction is enough: a parent with 5 that loses a child with 2 keeps 3.
                if (parent) parent->AddHitParts(-o->hitParts);
                return true;
            });
            // Only survivors are searched further; a removed object takes its children with it.
            for (auto& o : list) sweep(o->children, o.get());
        };
    sweep(roots, nullptr);
}
