#include "house/BunkerInventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

ENGINE_REGISTER_TYPE(BunkerInventory, "BunkerInventory");

engine::PerWorld<engine::Ref<BunkerInventory>> BunkerInventory::Instance;

BunkerStock& BunkerInventory::StockOf(engine::World& world) { return world.Resource<BunkerStock>(); }

BunkerStock& BunkerInventory::stock() const { return StockOf(gameObject().world()); }

void BunkerInventory::OnCreate() { Instance.Reset(this); }

void BunkerInventory::OnRemove() {
  // A newer area may already have taken over Instance; removing an older one must not clear it.
  if (Instance.get() == this) Instance.Reset();
}

void BunkerInventory::AddItem(Item item) {
  BunkerStock& s = stock();
  // A missing key starts at 0, so two Food drops give a count of 2 and leave storedItems alone.
  if (item == Item::Food || item == Item::Water)
    ++s.itemCounts[item];
  else
    s.storedItems.push_back(item);
}

const std::vector<Item>& BunkerInventory::GetStoredItems() const { return stock().storedItems; }

int32_t BunkerInventory::GetItemCount(Item item) const {
  const BunkerStock& s = stock();
  auto it = s.itemCounts.find(item);
  return it == s.itemCounts.end() ? 0 : it->second;
}
