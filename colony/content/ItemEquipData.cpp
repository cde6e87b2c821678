/*
 * Registers the equipment kind and finds equipment by id, passing over other items.
 */
#include "colony/content/ItemEquipData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ItemEquipData, "ItemEquipData");

std::shared_ptr<ItemEquipData> ItemEquipData::Get(const std::string& id) {
  return FindFirstOfKind<ItemEquipData>(item_list, id);
}

}  // namespace Quarrow
