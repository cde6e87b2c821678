/*
 * Keeps a capped list of item kinds. Only the kind is copied from a collected item, so the list
 * does not depend on the object afterwards.
 */
#include "house/PlayerInventory.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "house/CollectibleItem.h"

ENGINE_REGISTER_TYPE(PlayerInventory, "PlayerInventory");

bool PlayerInventory::AddItem(const CollectibleItem& item) {
  // Comparing as signed numbers makes a zero or negative inventorySize refuse every item; an
  // unsigned comparison would turn -1 into a huge limit.
  if (static_cast<int64_t>(inventory.size()) < inventorySize) {
    inventory.push_back(item.itemType);
    engine::Log::Info("Item added: " + ItemName(item.itemType));
    return true;
  }
  engine::Log::Info("Not enough space to add item: " + ItemName(item.itemType));
  return false;
}

void PlayerInventory::RemoveItem(Item item) {
  auto it = std::find(inventory.begin(), inventory.end(), item);
  if (it == inventory.end()) return;
  // Of several equal entries just one goes, and the rest keep their order.
  inventory.erase(it);
  engine::Log::Info("Item removed: " + ItemName(item));
}
