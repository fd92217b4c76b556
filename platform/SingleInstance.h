#pragma once
// Base of the components that exist once by registration: the first one created in the
// scene becomes `instance`; a later duplicate destroys its own object in its creation step.
// (Singleton is the other rule: it finds or creates the instance when asked.)
//
// A derived class calls Register() at the start of its Awake and stops there when it returns
// false; its other steps can ask IsInstance() to do nothing on a duplicate.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

template <class T>
class SingleInstance : public Component {
public:
    static inline T* instance = nullptr;
    static T* Instance() { return instance; }

    // Compared as components: the destructor asks too, when the T part is already gone.
    bool IsInstance() const { return instance && static_cast<const Component*>(instance) == this; }

protected:
    // True when this component is (now) the instance; false for a duplicate, which is destroyed.
    bool Register() {
        if (instance && !IsInstance()) {
            if (Scene* scene = gameObject().scene()) scene->Destroy(&gameObject());
            return false;
        }
        instance = static_cast<T*>(this);
        return true;
    }
    // Called from OnDestroy (and the destructor): the instance leaves, so a later scene's
    // component can take its place.
    void Unregister() {
        if (IsInstance()) instance = nullptr;
    }
    ~SingleInstance() override { Unregister(); }
};
