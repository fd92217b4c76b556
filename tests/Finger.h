#pragma once
// What a player's finger does, on any running game (the headless fixture or a window): see
// whether an object is shown, turn the wheel over the column of floors until an object is
// inside it, and tap the middle of an object. Frames are the caller's to run.
#include <string>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tests/ScenePaths.h"

namespace Finger {

// The object at `path` is there and shown.
inline bool Shown(Application& app, const std::string& path) {
    GameObject* object = app.scene() ? app.scene()->Find(path) : nullptr;
    return object && object->activeInHierarchy();
}

// The middle of the object on the canvas.
inline Vec2 Middle(const GameObject& object) {
    CanvasRect r = object.WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Turns the wheel over the column of floors until `target` is inside it; an object outside
// the column needs no turn. False when sixty half-turns do not bring it in.
inline bool ScrollIntoView(Application& app, const GameObject& target) {
    if (target.Path().rfind(ScenePaths::content, 0) != 0) return true;
    GameObject* column = app.scene()->Find(ScenePaths::column);
    if (!column) return false;
    for (int turn = 0; turn < 60; ++turn) {
        CanvasRect view = column->WorldRect(), r = target.WorldRect();
        Vec2 middle{view.x + view.width / 2, view.y + view.height / 2};
        if (r.y < view.y) app.Scroll(middle, -0.5f);
        else if (r.y + r.height > view.y + view.height) app.Scroll(middle, 0.5f);
        else return true;
    }
    return false;
}

// A tap on the middle of `target`; what the application says of it (false: nothing took it).
inline bool TapMiddle(Application& app, const GameObject& target) { return app.Tap(Middle(target)); }

}  // namespace Finger
