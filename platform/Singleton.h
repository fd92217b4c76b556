#pragma once
// Base of the game-wide components that exist once in the game scene. Instance() returns
// the cached instance; when there is none (or it was destroyed) it searches the current
// scene for an active object carrying a T, and when there is none it creates an empty
// object named after T with a fresh T. It never returns nothing.
#include <mutex>
#include <string>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/TypeName.h"

template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        std::lock_guard lock(mutex);
        if (cached && !cached->gameObject().destroyed()) return cached;
        cached = nullptr;
        Scene* scene = Scene::Current();
        if (scene) cached = scene->FindObjectOfType<T>();
        if (!cached) {
            std::string name = TypeName<T>();
            name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
            GameObject* object = scene ? scene->CreateObject(name) : nullptr;
            if (object) cached = object->AddComponent<T>();
        }
        return cached;
    }

protected:
    ~Singleton() override {
        std::lock_guard lock(mutex);
        if (cached == static_cast<Component*>(this)) cached = nullptr;
    }

private:
    static inline std::mutex mutex;
    static inline T* cached = nullptr;
};
