/*
 * Keeps the list of live storages and finds the nearest one that passes a test. The three public
 * searches share one scan and differ only in the predicate they hand it: finished and not full,
 * global inventory, or no test. The predicates read component handles that each storage fills at
 * creation, so a search needs no component lookup for them.
 */
#include "colony/buildings/Storage.h"

#include <algorithm>

#include "colony/buildings/Construction.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Storage, "Storage");

engine::PerWorld<std::vector<Storage*>> Storage::storage_list;

namespace {

template <class Accept>
Storage* Nearest(const glm::vec3& pos, float range, Accept accept) {
  Storage* best = nullptr;
  // With a range of 10 and storages at 12, 6 and 6, the first fails against 10, the second lowers
  // the bound to 6, and the third fails because 6 < 6 is false.
  float best_dist = range;
  for (Storage* storage : Storage::storage_list) {
    if (!accept(*storage)) continue;
    const float dist = glm::distance(pos, storage->transform().position());
    if (dist < best_dist) {
      best = storage;
      best_dist = dist;
    }
  }
  return best;
}

}  // namespace

void Storage::OnCreate() {
  storage_list.push_back(this);
  select_.Reset(GetComponent<Selectable>());
  interact_.Reset(GetComponent<Interactable>());
  inventory_.Reset(GetComponent<Inventory>());
  construct_.Reset(GetComponent<Construction>());
}

void Storage::OnRemove() { std::erase(storage_list.value(), this); }

bool Storage::IsMax() const {
  const Inventory* inventory = inventory_.get();
  return inventory && inventory->IsMax();
}

bool Storage::IsActive() const {
  const Construction* building = construct_.get();
  // A storage without an inventory is never full, so its construction alone decides here.
  return (!building || building->IsCompleted()) && !IsMax();
}

Storage* Storage::GetNearestActive(const glm::vec3& pos, float range) {
  return Nearest(pos, range, [](const Storage& s) { return s.IsActive(); });
}

Storage* Storage::GetNearestGlobal(const glm::vec3& pos, float range) {
  return Nearest(pos, range, [](const Storage& s) {
    const Inventory* inventory = s.GetInventory();
    // Equal UIDs decide, so several storages can qualify and the nearest of them wins.
    return inventory && inventory->UID() == Inventory::GetGlobalInventoryUID();
  });
}

Storage* Storage::GetNearest(const glm::vec3& pos, float range) {
  return Nearest(pos, range, [](const Storage&) { return true; });
}

// Declared with Inventory, which lives below the buildings and so cannot know them.
void Inventory::Transfer(Storage& storage) { Transfer(storage.GetInventory()); }

Selectable* Storage::GetSelectable() const { return select_.get(); }
Interactable* Storage::GetInteractable() const { return interact_.get(); }
Inventory* Storage::GetInventory() const { return inventory_.get(); }
Construction* Storage::GetConstruction() const { return construct_.get(); }

}  // namespace Quarrow
