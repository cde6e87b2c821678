#pragma once
// The store of what the player dropped in the bunker area. It sits on each house scene's bunker
// area, but what it holds belongs to the launch: every area reads and fills the one store of the
// world (`BunkerStock`), so it outlives the scene for the bunker days, a second alarm run of the
// same launch adds to it, and every scene's area stays in its own scene.
//
// `Instance` is the bunker area of the scene being played (the latest one created).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "house/Item.h"
#include "engine/core/PerWorld.h"

namespace engine {
class World;
}

// What the bunker holds for the rest of the launch.
struct BunkerStock {
  std::vector<Item> storedItems;        // dropped kinds other than food and water, in drop order
  std::map<Item, int32_t> itemCounts;   // numbers of dropped Food and Water

  void Clear() {
    storedItems.clear();
    itemCounts.clear();
  }
};

class BunkerInventory : public engine::Component {
 public:
  static engine::PerWorld<engine::Ref<BunkerInventory>> Instance;

  // The launch's store, also where no bunker area is live (the bunker days).
  static BunkerStock& StockOf(engine::World& world);

  // Food and Water raise their count by one; every other kind is appended.
  void AddItem(Item item);
  const std::vector<Item>& GetStoredItems() const;
  // 0 for a kind never dropped.
  int32_t GetItemCount(Item item) const;

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }

 private:
  BunkerStock& stock() const;
};
