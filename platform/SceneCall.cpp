/*
 * Resolves an authored operation by name through ComponentRegistry: Check throws on the first
 * thing that would keep the call from working, while Invoke makes the call and reports failure
 * through its result.
 */
#include "platform/SceneCall.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void SceneCall::Check(const std::string& where) const {
    if (!ComponentRegistry::HasOperation(call))
        throw JsonIO::Error(where + ".call", "no component has the operation '" + call + "'");
    if (!target) throw JsonIO::Error(where + ".target", "no object to call '" + call + "' on");
    if (!ComponentRegistry::CanInvoke(*target, call))
        throw JsonIO::Error(where + ".call", "'" + target->Path() + "' has no component for '" + call + "'");
    ComponentRegistry::CheckArgument(call, argument, where + ".argument");
}

bool SceneCall::Invoke() const {
    // No target, or a destroyed one, gives false without a log line.
    if (!target || target->destroyed()) return false;
    if (ComponentRegistry::Invoke(*target, call, argument)) return true;
    Log::Warning("'" + call + "' not found on " + target->Path());
    return false;
}
