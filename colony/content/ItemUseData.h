#pragma once
// A consumable: using one adds its amounts to the consumer's attributes.
#include <memory>
#include <string>

#include "colony/content/ItemData.h"
#include "colony/state/AttributeType.h"

namespace Quarrow {

class ItemUseData : public ItemData {
 public:
  int health = 0;
  int energy = 0;
  int hunger = 0;
  int thirst = 0;
  int happiness = 0;

  ItemType Type() const override { return ItemType::Consumable; }
  // The amount for one of the five attributes; 0 for any other.
  int GetUseValue(AttributeType attribute) const;

  // The first consumable with this id in the item registry.
  static std::shared_ptr<ItemUseData> Get(const std::string& id);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ItemData::Describe(t);
    t.Field("health", &ItemUseData::health);
    t.Field("energy", &ItemUseData::energy);
    t.Field("hunger", &ItemUseData::hunger);
    t.Field("thirst", &ItemUseData::thirst);
    t.Field("happiness", &ItemUseData::happiness);
  }
};

}  // namespace Quarrow
