#pragma once
// The player's pocket in the alarm run: up to `inventorySize` supplies, one place each, in
// pick-up order.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "house/Item.h"

class CollectibleItem;

class PlayerInventory : public engine::Component {
 public:
  int32_t inventorySize = 4;
  std::vector<Item> inventory;  // run-time

  // Appends the item's kind when a place is free ("Item added: " + kind); else logs
  // "Not enough space to add item: " + kind and returns false.
  bool AddItem(const CollectibleItem& item);
  // Removes the first entry of the kind ("Item removed: " + kind); nothing when none is held.
  void RemoveItem(Item item);
  bool HasItems() const { return !inventory.empty(); }
  const std::vector<Item>& GetItems() const { return inventory; }
  void ClearInventory() { inventory.clear(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("inventorySize", &PlayerInventory::inventorySize);
  }
};
