#include "platform/ButtonCall.h"

#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneCall.h"

void ButtonCall::Awake() {
    auto* button = gameObject().GetComponent<Button>();
    if (!button) {
        Log::Warning(gameObject().Path() + ": ButtonCall without a Button");
        return;
    }
    // The control and this component live and die with the same object.
    button->onClick += [this] {
        if (!target || call.empty() || !enabled) return;
        if (!ComponentRegistry::Invoke(*target, call, argument))
            Log::Warning("button " + gameObject().Path() + ": '" + call + "' not found on " + target->Path());
    };
}

void ButtonCall::Bind(FieldBinder& b) {
    b("target", target);
    b("call", call);
    b("argument", argument);
    if (b.mode() != FieldBinder::Mode::Read || call.empty()) return;
    // Checked as the control's own call is: a misspelt operation does not load.
    SceneCall{target, call, argument}.Check(gameObject().Path() + " [ButtonCall]");
}
