#pragma once
// An operation authored in the scene and called from code on the scene's behalf: the hooks'
// listeners, a house ad's tap, a control's second effect.
//
//     { "target": "Managers/Economy/BoostManager", "call": "BoostManager.ShowPopup", "argument": true }
//
// The target is a path as other references are ("./Panel" from the caller's object), looked
// up when the call is made, so a call never reaches an object that is gone.
#include <string>

#include "platform/Json.h"

class GameObject;

struct SceneCall {
    std::string target;
    std::string call;                   // "Type.Operation"
    JsonIO::Json argument;              // null when the operation takes none

    template <class V> void Fields(V& v) {
        v("target", target);
        v("call", call);
        v("argument", argument);
    }

    // Calls the operation on the target found from `from`. False, with a log line, when the
    // target or the operation is not there.
    bool Invoke(GameObject& from) const;
};
