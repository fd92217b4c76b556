#pragma once
// Lays out the kitchen column from the bottom up: the first child (the barrier's place)
// lowest, every floor above it in sibling order, the top landing last. Each new floor is
// put in as the second child, so it always lands right above the barrier and the oldest
// floor stays on top, next to the restaurant. The column grows to fit; its top stays put.
#include "platform/Component.h"

class KitchenColumn : public Component {
public:
    float spacing = 0;          // canvas units between two children
    float paddingTop = 0;
    float paddingBottom = 0;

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
