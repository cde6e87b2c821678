#pragma once
// A slot-limited list of house items, in pick-up order: the player's pocket (4 slots) and the
// car's load (practically unlimited). The slots the items take never exceed `maxSlots`.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HouseItem;
class HouseItemData;

class HouseInventory : public engine::Component {
 public:
  int32_t maxSlots = 4;
  std::vector<engine::Ref<HouseItem>> items;

  // Room for one more object of that kind (a kind-less object takes no slot).
  bool CanAddItem(const HouseItemData* data) const;
  // Appends it when it fits; false, and nothing changed, when it does not.
  bool AddItem(HouseItem* item);
  void RemoveItem(HouseItem* item);
  int32_t GetFreeSlots() const;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("maxSlots", &HouseInventory::maxSlots);
  }

 private:
  int64_t UsedSlots() const;
};
