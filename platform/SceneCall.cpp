#include "platform/SceneCall.h"

#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

bool SceneCall::Invoke(GameObject& from) const {
    GameObject* object = FieldBinder::Resolve(target, from);
    if (!object) {
        Log::Warning(from.Path() + ": no object at '" + target + "' for '" + call + "'");
        return false;
    }
    if (!ComponentRegistry::Invoke(*object, call, argument)) {
        Log::Warning(from.Path() + ": '" + call + "' not found on " + object->Path());
        return false;
    }
    return true;
}
