#pragma once
// Base of the game-wide components that exist once in the game scene. Instance() returns
// the cached instance; when there is none (or it was destroyed) it searches the current
// scene for an active object carrying a T, and when there is none it creates an empty
// object named after T with a fresh T. It never returns nothing.
#include <atomic>
#include <mutex>
#include <string>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/TypeName.h"

template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        // The instance is asked for many times a frame: once there is one, no lock is taken.
        if (T* found = cached.load(std::memory_order_acquire); found && !found->gameObject().destroyed()) return found;
        std::lock_guard lock(mutex);
        T* found = cached.load(std::memory_order_relaxed);
        if (found && !found->gameObject().destroyed()) return found;
        found = nullptr;
        Scene* scene = Scene::Current();
        if (scene) found = scene->FindObjectOfType<T>();
        if (!found) {
            std::string name = TypeName<T>();
            name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
            GameObject* object = scene ? scene->CreateObject(name) : nullptr;
            if (object) found = object->AddComponent<T>();
        }
        cached.store(found, std::memory_order_release);
        return found;
    }

protected:
    ~Singleton() override {
        std::lock_guard lock(mutex);
        if (cached.load(std::memory_order_relaxed) == static_cast<Component*>(this)) cached.store(nullptr, std::memory_order_release);
    }

private:
    static inline std::mutex mutex;
    static inline std::atomic<T*> cached = nullptr;
};
