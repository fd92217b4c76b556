/*
 * Answers whether a component is active and passes its coroutines to the scheduler of its owner's
 * scene, with the component as their key.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

bool Component::isActiveAndEnabled() const { return enabled && owner && owner->activeInHierarchy(); }

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    if (!owner || !owner->scene() || owner->destroyed()) return {};
    return owner->scene()->scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle& handle) {
    if (owner && owner->scene()) owner->scene()->scheduler().Stop(handle);
    // The caller's handle is emptied even when there is no scene to ask.
    handle = {};
}

void Component::StopAllCoroutines() {
    if (owner && owner->scene()) owner->scene()->scheduler().StopAll(this);
}
