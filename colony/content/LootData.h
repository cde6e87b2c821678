#pragma once
// A loot table: what a destroyed object drops or a harvest yields, one roll at a time.
#include <memory>
#include <vector>

#include "colony/content/CSData.h"

namespace Quarrow {

class ItemData;

struct LootItemData {
  std::shared_ptr<ItemData> item;
  float probability = 0;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("item", &LootItemData::item);
    t.Field("probability", &LootItemData::probability);
  }
};

class LootData : public CSData {
 public:
  std::vector<LootItemData> items;

  // The roll with a fresh uniform draw from 0 to 1.
  std::shared_ptr<ItemData> GetRandomItem() const;
  // The roll for draw `r`: walking the entries in order, the first whose probability exceeds
  // what is left of `r`; none when the list runs out (probabilities summing below 1 leave a
  // chance of no drop; a probability of 0 is never picked).
  std::shared_ptr<ItemData> GetRandomItem(float r) const;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("items", &LootData::items);
  }
};

}  // namespace Quarrow
