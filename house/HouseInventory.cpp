/*
 * Keeps a list of items within a slot limit. The slots in use are summed afresh at each check, so
 * no stored total has to follow removals or items that no longer exist.
 */
#include "house/HouseInventory.h"

#include <algorithm>

#include "house/HouseItem.h"
#include "house/HouseItemData.h"

ENGINE_REGISTER_TYPE(HouseInventory, "HouseInventory");

namespace {

int64_t SlotsOf(const HouseItemData* data) { return data ? data->slotsRequired : 0; }

}  // namespace

int64_t HouseInventory::UsedSlots() const {
  int64_t used = 0;
  for (const auto& item : items)
    if (const HouseItem* i = item.get()) used += SlotsOf(i->itemData.get());
  return used;
}

// 64-bit sums: the car's capacity is the largest 32-bit count.
bool HouseInventory::CanAddItem(const HouseItemData* data) const { return UsedSlots() + SlotsOf(data) <= maxSlots; }

bool HouseInventory::AddItem(HouseItem* item) {
  if (!item || !CanAddItem(item->itemData.get())) return false;
  items.emplace_back(item);
  return true;
}

void HouseInventory::RemoveItem(HouseItem* item) {
  // Removes each entry for the item; one that is not in the list changes nothing.
  std::erase_if(items, [item](const engine::Ref<HouseItem>& r) { return r.get() == item; });
}

// Negative when maxSlots is set below the load: 4 slots with 6 taken give -2. The lower bound
// keeps the cast in range.
int32_t HouseInventory::GetFreeSlots() const { return int32_t(std::max<int64_t>(maxSlots - UsedSlots(), INT32_MIN)); }
