#pragma once
// One slot of the inventory: a kind of boost item, its duration, its icon and how many are
// left, with the control that uses one.
#include "Assets/Scripts/Item.h"
#include "platform/Component.h"
#include "platform/Event.h"

class Image;
class Inventory;
class Label;
template <class T> class MethodBinder;

class InventoryItem : public Component {
public:
    Item* item = nullptr;                  // the record shown; none once the last one is used
    Event<>::Token onChange{};             // this slot's place in the inventory's change notice
    Label* itemCount = nullptr;
    Label* itemValue = nullptr;
    Image* itemIcon = nullptr;

    void Init(Item* record);
    void Display();
    // Starts the item's boost and takes one item away; the last one takes the slot with it.
    void Use();
    void UpdateItemCount();

    void OnDestroy() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<InventoryItem>& methods);
    void Bind(FieldBinder& binder) override;

private:
    void Leave();
    Inventory* owner = nullptr;            // whose change notice this slot joined
    bool joined = false;
};
