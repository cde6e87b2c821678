/*
 * Unpacks item sets into the inventory's AddItem by id and quantity, skipping sets that have no
 * item.
 */
#include "colony/content/ItemSet.h"

#include "colony/content/ItemData.h"
#include "colony/state/InventoryData.h"

namespace Quarrow {

void InventoryData::AddItem(const ItemSet& set) {
  if (set.item) AddItem(set.item->id, set.quantity);
}

void InventoryData::AddItem(const std::vector<ItemSet>& sets) {
  for (const ItemSet& set : sets) AddItem(set);
}

}  // namespace Quarrow
