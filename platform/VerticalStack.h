#pragma once
// Lays out the object's active interface children from the top down in sibling order (or
// from the bottom up), and optionally grows the object to fit them (a list of rows, the
// column of kitchen floors).
#include "platform/Component.h"

class VerticalStack : public Component {
public:
    float spacing = 0;          // canvas units between two children
    float paddingTop = 0;
    float paddingBottom = 0;
    bool fitHeight = true;      // the object's height becomes the height of its children
    // The first child lowest and each next one above it; every child keeps its own pivot.
    // The kitchen column stacks so: a new floor put in as child 1 lands right above the
    // barrier's place while the oldest floors stay on top, next to the restaurant.
    bool fromBottom = false;

    // Places the children now (done by itself whenever the children change).
    void Arrange();
    // Height the children need, padding included.
    float ContentHeight() const;

    // While held, a change of the children is only noted, and the children are placed once
    // when the last hold ends: building a column of many floors arranges it once, not per floor.
    void Hold();
    void Release();

    void Awake() override { Arrange(); }
    // A hidden list is laid out once, when it is shown: filling a closed panel with hundreds
    // of rows then costs one pass instead of one pass per row.
    void OnEnable() override { Arrange(); }
    void OnTransformChildrenChanged() override;
    void Bind(FieldBinder& binder) override;

private:
    bool arranging = false;
    int holds = 0;
    bool changedWhileHeld = false;
};
