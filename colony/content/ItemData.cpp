#include "colony/content/ItemData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ItemData, "ItemData");

Registry<ItemData> ItemData::item_list;

int ItemData::GetQuantity(int cargo) const { return cargo / (cargo_size < 2 ? 1 : cargo_size); }

void ItemData::Load(const std::string& folder) {
  FillRegistry(item_list, folder);
  SortRegistry(item_list);
}

std::shared_ptr<ItemData> ItemData::Get(const std::string& id) { return FindFirstById(item_list, id); }

}  // namespace Quarrow
