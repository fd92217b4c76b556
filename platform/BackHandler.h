#pragma once
// A component that answers the back key (Escape on the desktop) itself, before the key
// presses the close control that it holds: a rewarded video asks first, for one.
class BackHandler {
public:
    virtual ~BackHandler() = default;
    // True when the key was taken care of; false lets the close control be pressed.
    virtual bool OnBack() = 0;
};
