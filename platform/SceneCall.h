#pragma once
// An operation authored in the scene and called from code on the scene's behalf: the
// listeners of a hook, a house ad's tap.
//
//     { "target": "Managers/Economy/BoostManager", "call": "BoostManager.ShowPopup", "argument": true }
//
// Bound as a row of its owner's fields, so its target is resolved when the scene loads; the
// owner checks it there too (Check), so a misspelt operation is a load error.
#include <string>

#include "platform/Json.h"

class GameObject;

struct SceneCall {
    GameObject* target = nullptr;       // object whose component carries the operation
    std::string call;                   // "Type.Operation"
    JsonIO::Json argument;              // null when the operation takes none

    template <class V> void Fields(V& v) {
        v("target", target);
        v("call", call);
        v("argument", argument);
    }

    // Throws naming `where` when the operation is unknown, the target cannot carry it or
    // the argument does not fit.
    void Check(const std::string& where) const;
    // Calls the operation. False, with a log line, when the target does not carry it.
    bool Invoke() const;
};
