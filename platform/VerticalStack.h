#pragma once
// Lays out the object's active interface children from the top down in sibling order,
// and optionally grows the object to fit them (a column of kitchen floors, a list of rows).
#include "platform/Component.h"

class VerticalStack : public Component {
public:
    float spacing = 0;          // canvas units between two children
    float paddingTop = 0;
    float paddingBottom = 0;
    bool fitHeight = true;      // the object's height becomes the height of its children

    // Places the children now (done by itself whenever the children change).
    void Arrange();
    // Height the children need, padding included.
    float ContentHeight() const;

    void Awake() override { Arrange(); }
    void OnTransformChildrenChanged() override { Arrange(); }
    void Bind(FieldBinder& binder) override;

private:
    bool arranging = false;
};
