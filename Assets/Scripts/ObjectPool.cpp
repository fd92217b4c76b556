/*
 * Hands out copies of template objects and takes them back for reuse, keyed by the template's
 * name. Spawn takes the front of a name's queue or asks Copy for a new object; Despawn passes the
 * object to Return, which appends it at the back. The static calls go through the pool's instance
 * and do nothing without one.
 */
#include "Assets/Scripts/ObjectPool.h"

#include <algorithm>

#include "platform/Scene.h"

GameObject* ObjectPool::Copy(GameObject* original) {
    Scene* scene = gameObject().scene();
    return scene ? scene->Instantiate(*original, nullptr) : nullptr;
}

GameObject* ObjectPool::Spawn(GameObject* original, Vec3 worldPosition, Vec3 eulerAngles) {
    if (!original) return nullptr;
    ObjectPool* pool = Instance();
    if (!pool) return nullptr;
    auto& queue = pool->pools[original->name];
    GameObject* object = nullptr;
    if (!queue.empty()) {
        object = queue.front();
        queue.pop_front();
        object->SetActive(true);
    } else {
        object = pool->Copy(original);
        if (!object) return nullptr;
    }
    object->SetPosition(worldPosition);
    object->localEulerAngles = eulerAngles;
    // Return files an object under its own name, so the name must equal the template's or the
    // object would land in another queue.
    object->name = original->name;
    return object;
}

void ObjectPool::Despawn(GameObject* object) {
    if (!object || object->destroyed()) return;
    ObjectPool* pool = Instance();
    if (pool) pool->Return(object);
}

void ObjectPool::Return(GameObject* object) {
    auto& queue = pools[object->name];
    // Queued twice, one object would later be handed to two users at once.
    if (std::find(queue.begin(), queue.end(), object) != queue.end()) return;
    object->SetActive(false);
    object->SetParent(&gameObject());
    queue.push_back(object);
}

void ObjectPool::Prespawn(GameObject* original, int count) {
    if (!original) return;
    ObjectPool* pool = Instance();
    // An existing queue stops the warm-up even when it is empty, and Spawn creates one on first
    // use, so Prespawn has to come before the first Spawn.
    if (!pool || pool->pools.count(original->name)) return;
    auto& queue = pool->pools[original->name];
    for (int i = 0; i < count; ++i) {
        GameObject* object = pool->Copy(original);
        if (!object) return;
        object->name = original->name;
        object->SetActive(false);
        object->SetParent(&pool->gameObject());
        queue.push_back(object);
    }
}
