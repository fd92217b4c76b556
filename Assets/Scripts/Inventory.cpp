/*
 * Keeps the saved game's item list and the row of slots on screen in step, pairing them by index.
 * Start builds a slot for each saved record, Add either raises a held count or appends a record
 * with a new slot, and Remove erases both sides of a pair. Slots hold raw pointers into the list's
 * storage, so Repoint must follow whatever changes its length. Calls to Add or Remove before Start
 * do nothing.
 */
#include "Assets/Scripts/Inventory.h"

#include <algorithm>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/InventoryItem.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

void Inventory::BindMethods(MethodBinder<Inventory>& m) {
    m("Show", &Inventory::Show);
}

void Inventory::Bind(FieldBinder& b) {
    b("popup", popup);
    b("itemSlot", itemSlot);
    b("itemContent", itemContent);
    b("itemSprite", itemSprite);
    b("emptyNote", emptyNote);
}

void Inventory::Start() {
    items = &DataManager::Instance()->database.item;
    for (Item& item : *items) CreateInventoryItem(&item);
    Repoint();
}

void Inventory::CreateInventoryItem(Item* item) {
    if (!itemSlot || !itemContent) return;
    GameObject* copy = gameObject().scene()->Instantiate(*itemSlot, itemContent);
    // Named after its kind, which is held once: "Item2_3600" holds the x2 items of an hour.
    copy->name = "Item" + std::to_string(item->effective) + "_" + std::to_string(item->duration);
    copy->SetActive(true);
    auto* slot = copy->GetComponent<InventoryItem>();
    if (!slot) return;
    slots.push_back(slot);
    slot->Init(item);
}

const Inventory::ItemSprite* Inventory::GetItemSprite(int effective) const {
    auto found = std::find_if(itemSprite.begin(), itemSprite.end(),
                              [&](const ItemSprite& s) { return s.effective == effective; });
    return found == itemSprite.end() ? nullptr : &*found;
}

void Inventory::Add(Item item) {
    if (!items || item.itemCount <= 0) return;
    auto same = std::find_if(items->begin(), items->end(), [&](const Item& held) {
        return held.effective == item.effective && held.duration == item.duration;
    });
    if (same != items->end()) {
        // The record stays where it is, so no slot needs pointing again; the event makes the slots
        // rewrite their counts.
        same->itemCount += item.itemCount;
        onChange.Invoke();
        return;
    }
    items->push_back(item);
    // The append may have moved the whole list, so the older slots get valid pointers before the
    // new one is built.
    Repoint();
    CreateInventoryItem(&items->back());
    Repoint();
}

void Inventory::Remove(const Item* item) {
    if (!items) return;
    for (std::size_t i = 0; i < items->size(); ++i) {
        // Matched by address, so `item` must still point into the list.
        if (&(*items)[i] != item) continue;
        items->erase(items->begin() + static_cast<std::ptrdiff_t>(i));
        // With three kinds, removing index 1 moves the third record and its slot both to index 1.
        // The slot's object is left for the caller to destroy.
        if (i < slots.size()) slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    Repoint();
}

void Inventory::Repoint() {
    if (!items) return;
    for (std::size_t i = 0; i < slots.size() && i < items->size(); ++i) slots[i]->item = &(*items)[i];
    GameUtilities::Show(emptyNote, items->empty());
}

void Inventory::Show(bool value) {
    if (value) SoundManager::Instance()->Play("Popup");
    GameUtilities::Show(popup, value);
}
