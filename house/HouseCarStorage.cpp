/*
 * Takes over the player's loads into an inventory on the car's own object and totals them by name.
 * Both OnFirstFrame and TransferItems go through EnsureInventory, so a load may arrive before the
 * car's first frame. Until the inventory exists, the totals are empty.
 */
#include "house/HouseCarStorage.h"

#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "house/HouseInventory.h"
#include "house/HouseItem.h"
#include "house/HouseItemData.h"

ENGINE_REGISTER_TYPE(HouseCarStorage, "HouseCarStorage");

HouseInventory& HouseCarStorage::EnsureInventory() {
  if (!carInventory) {
    HouseInventory* inventory = gameObject().AddComponent<HouseInventory>();
    // TransferItems does not look at AddItem's result, so it relies on this capacity for every
    // load to fit.
    inventory->maxSlots = std::numeric_limits<int32_t>::max();
    carInventory.Reset(inventory);
  }
  return *carInventory;
}

void HouseCarStorage::OnFirstFrame() {
  EnsureInventory();
  auto* zone = gameObject().AddComponent<engine::SphereCollider>();
  zone->SetTrigger(true);
  zone->SetRadius(safeZoneRadius);
}

void HouseCarStorage::TransferItems(HouseInventory& playerInventory) {
  HouseInventory& car = EnsureInventory();
  for (const auto& ref : playerInventory.items) {
    HouseItem* item = ref.get();
    // An entry whose item no longer exists is skipped here and dropped by the clear below.
    if (!item) continue;
    car.AddItem(item);
    item->gameObject().SetParent(&gameObject(), true);
    item->gameObject().SetActive(false);
    item->isCollected = false;
  }
  // Cleared only after the loop, because the loop walks this same list.
  playerInventory.items.clear();
}

std::vector<std::pair<std::string, int32_t>> HouseCarStorage::GetItemDictionary() const {
  std::vector<std::pair<std::string, int32_t>> totals;
  const HouseInventory* car = carInventory.get();
  if (!car) return totals;
  for (const auto& ref : car->items) {
    const HouseItem* item = ref.get();
    if (!item || !item->itemData) continue;
    const HouseItemData& data = *item->itemData;
    // A linear search over a vector keeps the names in first-loaded order, which a map would not.
    // Two objects of "A" worth 2 units each and one "B" worth 1 give A 4, B 1.
    auto it = totals.begin();
    while (it != totals.end() && it->first != data.itemName) ++it;
    if (it == totals.end()) totals.emplace_back(data.itemName, data.unitsPerObject);
    else it->second += data.unitsPerObject;
  }
  return totals;
}

bool HouseCarStorage::IsInSafeZone(const glm::vec3& position) const {
  return glm::distance(transform().position(), position) <= safeZoneRadius;
}
