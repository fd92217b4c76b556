/*
 * Shows one held record as a slot and spends it one use at a time. Init ties the slot to its
 * record and subscribes it to the inventory's count changes; Use hands a boost to the boost
 * manager, then lowers the count or retires the slot. The inventory may repoint `item` whenever
 * its list changes, so the pointer is read afresh on each call.
 */
#include "Assets/Scripts/InventoryItem.h"

#include "Assets/Scripts/Boost.h"
#include "Assets/Scripts/BoostManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/Inventory.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Scene.h"

void InventoryItem::BindMethods(MethodBinder<InventoryItem>& m) {
    m("Use", &InventoryItem::Use);
}

void InventoryItem::Bind(FieldBinder& b) {
    b("itemCount", itemCount);
    b("itemValue", itemValue);
    b("itemIcon", itemIcon);
}

void InventoryItem::Init(Item* record) {
    item = record;
    // A repeated Init swaps the record without subscribing twice.
    if (!joined) {
        owner = Inventory::Instance();
        onChange = owner->onChange.Subscribe([this] { UpdateItemCount(); });
        joined = true;
    }
    Display();
}

void InventoryItem::Display() {
    if (!item) return;
    GameUtilities::String::ToText(itemValue, GameUtilities::DateTime::Convert(item->duration));
    if (itemIcon) {
        // A multiplier without an icon still works; its slot just shows none.
        const Inventory::ItemSprite* icon = Inventory::Instance()->GetItemSprite(item->effective);
        itemIcon->enabled = icon != nullptr;
        if (icon) {
            itemIcon->sprite = icon->sprite;
            itemIcon->gameObject().SetRectSize(icon->size);
        }
    }
    UpdateItemCount();
}

void InventoryItem::Use() {
    // The last item of this slot was used a moment ago: the slot is on its way out.
    if (!item || !BoostManager::instance) return;
    BoostManager::instance->AddBoostItem(Boost{item->duration, item->effective, item->duration});
    // A count of 2 drops to 1 and the slot stays; the next use finds 1 and removes record and slot
    // together.
    if (item->itemCount <= 1) {
        Leave();
        const Item* used = item;
        // Cleared before the record is erased, so a further Use or count update on this slot
        // returns early instead of reading freed or shifted memory.
        item = nullptr;
        owner->Remove(used);
        gameObject().scene()->Destroy(&gameObject());
    } else {
        --item->itemCount;
    }
    UpdateItemCount();
}

void InventoryItem::UpdateItemCount() {
    if (!item) return;
    GameUtilities::String::ToText(itemCount, "Left: " + std::to_string(item->itemCount));
}

void InventoryItem::Leave() {
    // Reached from both Use and OnDestroy; the flag lets only the first call unsubscribe.
    if (!joined) return;
    joined = false;
    owner->onChange.Unsubscribe(onChange);
}

void InventoryItem::OnDestroy() { Leave(); }
