#pragma once
// A loaded scene: its objects, its timed steps and its frame loop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Scheduler.h"

class Button;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string name;
    // A number of its own, never given to another scene made in this run: tells a scene
    // that took another's place in memory from the one before.
    const unsigned long long serial;

    // The scene the game is playing; singletons and searches look here.
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    // ---- objects ----
    GameObject* CreateObject(const std::string& objectName, GameObject* parent = nullptr);
    // A copy of `original` and its subtree under `parent`, placed last among its children.
    // Components' authored fields are copied; references into the original subtree point
    // into the copy. The copy's components are created (Awake) at once when the scene runs.
    GameObject* Instantiate(const GameObject& original, GameObject* parent);
    // Hides the object at once and stops its timed steps; it is removed at the end of the frame.
    void Destroy(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    // Object by absolute path ("Game/Elevator/SendButton"); nullptr when absent.
    GameObject* Find(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : roots)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // ---- loop ----
    // Creation step of every component, then the scene-start step of every component.
    void StartScene();
    bool running() const { return isRunning; }
    // One frame of `deltaTime` seconds: pending Starts, every Update, due timed steps,
    // removal of destroyed objects.
    void Frame(float deltaTime);
    void Pause(bool paused);
    void Quit();
    Scheduler& scheduler() { return timedSteps; }

    // ---- presses ----
    // Raised around every control press of the scene, before and after its operation runs,
    // so that feedback (a tap sound) can tell what the press did.
    Event<Button&> pressBegins;
    Event<Button&> pressEnds;

    // Called by GameObject when components are attached or objects become active.
    void OnAttached(Component* component);
    void OnActivated(GameObject* object);

private:
    friend class GameObject;
    void AwakeTree(GameObject* object);
    void StartPending();
    void ForEachComponent(const std::function<void(Component&)>& call);
    void RemoveDestroyed();

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> pendingStart;
    std::vector<Component*> updating;
    Scheduler timedSteps;
    bool isRunning = false;
    bool anyDestroyed = false;
};
