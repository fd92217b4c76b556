#pragma once
// Playing without a pointer: Tab (Shift+Tab back) and the arrow keys move a focus between
// the controls a tap could reach now (those under an open panel are out of reach), Enter or
// Space presses the focused one, and Escape (or the device's back key) presses the close
// control of the panel on top, the control named "Close", or answers a question's "No" (its
// control named "Cancel"); a panel without either stays open.
#include <string>
#include <vector>

#include "platform/Vec3.h"

class Application;
class Button;
class GameObject;

class KeyboardFocus {
public:
    // Acts on the keys of the coming frame.
    void HandleKeys(Application& app);

    // The focused control, found again by its path (none when it went away or out of reach
    // of the pointer). What the renderer draws a ring around.
    GameObject* Focused(Application& app) const;
    void Clear() { path.clear(); }
    const std::string& focusedPath() const { return path; }

    // The controls a tap could reach now, in reading order: top to bottom, left to right.
    static std::vector<Button*> Reachable(Application& app);

private:
    void Move(Application& app, Vec2 direction);
    void Step(Application& app, int by);
    // Scrolls the lists that hold the focused control until all of it can be seen and tapped.
    void Reveal(Application& app);

    std::string path;
};
