#pragma once
// Keys and pointer of the current frame, filled by the backend before the frame runs.
#include <set>

enum class Key { Escape, S, Space, Back, Tab, BackTab, Up, Down, Left, Right, Enter };

class Input {
public:
    // True in the frame the key went down.
    static bool GetKeyDown(Key key) { return down.count(key) != 0; }
    static void PressKey(Key key) { down.insert(key); }
    static void EndFrame() { down.clear(); }

private:
    static inline std::set<Key> down;
};
