#pragma once
// The boost items the player bought in the shop and has not used yet: one slot per kind (a
// multiplier for a duration) with its count, in the order each kind was first bought.
// Works on the saved game's own list, so every change is saved with the game.
#include <string>
#include <vector>

#include "Assets/Scripts/Item.h"
#include "platform/Event.h"
#include "platform/Singleton.h"
#include "platform/Vec3.h"

class GameObject;
class InventoryItem;
template <class T> class MethodBinder;

class Inventory : public Singleton<Inventory> {
public:
    // The icon of one multiplier, with the picture's own size (canvas units).
    struct ItemSprite {
        int effective = 0;
        std::string sprite;
        Vec2 size{110, 110};

        template <class V> void Fields(V& v) {
            v("effective", effective);
            v("sprite", sprite);
            v("size", size);
        }
    };

    std::vector<Item>* items = nullptr;    // the saved game's list
    Event<> onChange;                      // a held kind's count grew
    GameObject* popup = nullptr;
    GameObject* itemSlot = nullptr;        // the slot template
    GameObject* itemContent = nullptr;     // where slots go
    std::vector<ItemSprite> itemSprite;
    GameObject* emptyNote = nullptr;       // shown while nothing is held

    // Adds a bought item, merging it with the held one of the same kind.
    void Add(Item item);
    // Drops the record `item` points to (that very record, not an equal one).
    void Remove(const Item* item);
    // The open and close controls.
    void Show(bool value);
    // The icon for a multiplier; none when the table has no entry for it.
    const ItemSprite* GetItemSprite(int effective) const;
    void CreateInventoryItem(Item* item);

    // The slots, in list order.
    const std::vector<InventoryItem*>& Slots() const { return slots; }

    void Start() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<Inventory>& methods);
    void Bind(FieldBinder& binder) override;

private:
    // A list that grew or shrank may have moved its records: every slot is pointed again.
    void Repoint();
    std::vector<InventoryItem*> slots;     // slot i shows (*items)[i]
};
