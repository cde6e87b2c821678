/*
 * Registers the ammunition kind and finds ammunition by id in the shared item list.
 */
#include "colony/content/ItemProjData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ItemProjData, "ItemProjData");

std::shared_ptr<ItemProjData> ItemProjData::Get(const std::string& id) {
  return FindFirstOfKind<ItemProjData>(item_list, id);
}

}  // namespace Quarrow
