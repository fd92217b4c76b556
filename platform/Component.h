#pragma once
// Base of every scene component. The engine calls the hooks below; a component never
// calls its own Awake or Start.
#include <string>

#include "platform/Coroutine.h"

class GameObject;
class FieldBinder;

class Component {
public:
    virtual ~Component() = default;

    // Engine calls, in the usual order: Awake when created, Start once before the first
    // frame after every Awake of the scene, Update once per frame while active.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The object's list of children changed (added, removed, reordered, shown, hidden).
    virtual void OnTransformChildrenChanged() {}

    // Scene data: the component's authored fields and references, listed once. The scene
    // loader reads them from the scene file, and copying a template writes and reads them
    // with references inside the template pointing into the copy.
    virtual void Bind(FieldBinder& /*binder*/) {}

    GameObject& gameObject() const { return *owner; }
    bool isActiveAndEnabled() const;
    bool enabled = true;
    // Components that do work in Update set this in their constructor; the frame loop
    // calls Update only on those.
    bool wantsUpdate = false;
    // What the hit test found this component to be (takes presses, scrolls, a picture):
    // worked out once, on its first look, since a component never changes its kind.
    mutable signed char hitKind = -1;
    // The same for the drawing walk (a picture, a text, a figure, a scroll view, a control).
    mutable signed char drawKind = -1;

    // The object this component is on; none while it is still being made.
    GameObject* attachedTo() const { return owner; }

    // Timed steps owned by this component; they stop when its object is destroyed.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle& handle);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;  // waiting in the scene's list of components to start
};
