#pragma once
// Recycles short-lived effect objects (cash pops, flying coins) by name instead of creating
// and destroying them. A pooled object carries its template's name; that name is the key of
// the queue it goes back to. Returned objects wait, hidden, under the pool's own object, so
// they outlive whatever parent they were used under.
#include <deque>
#include <map>
#include <string>

#include "platform/GameObject.h"
#include "platform/Singleton.h"
#include "platform/Vec3.h"

class ObjectPool : public Singleton<ObjectPool> {
public:
    std::map<std::string, std::deque<GameObject*>> pools;   // waiting objects per template name

    // A shown object for `original`: the oldest waiting one, or a new copy at the scene root;
    // placed at a world position and rotation (degrees). Callers then move it under their parent.
    static GameObject* Spawn(GameObject* original, Vec3 worldPosition, Vec3 eulerAngles);
    // Hides the object and queues it under its name. Returning it twice queues it once.
    static void Despawn(GameObject* object);
    // Warms the queue of `original` with `count` hidden copies, unless it has a queue already.
    static void Prespawn(GameObject* original, int count);

private:
    GameObject* Copy(GameObject* original);
    void Return(GameObject* object);
};
