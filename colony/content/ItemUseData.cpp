/*
 * Maps an attribute to the matching amount of a consumable, and finds consumables by searching the
 * shared item registry for their kind instead of keeping a separate list.
 */
#include "colony/content/ItemUseData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ItemUseData, "ItemUseData");

int ItemUseData::GetUseValue(AttributeType attribute) const {
  switch (attribute) {
    case AttributeType::Health: return health;
    case AttributeType::Energy: return energy;
    case AttributeType::Happiness: return happiness;
    case AttributeType::Hunger: return hunger;
    case AttributeType::Thirst: return thirst;
    default: return 0;
  }
}

std::shared_ptr<ItemUseData> ItemUseData::Get(const std::string& id) {
  return FindFirstOfKind<ItemUseData>(item_list, id);
}

}  // namespace Quarrow
