#include "colony/content/ItemData.h"

#include <optional>

#include "colony/state/InventoryData.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ItemData, "ItemData");

Registry<ItemData> ItemData::item_list;

namespace {
// Inventories weigh their stock by the item registry.
const bool cargo_sizes_installed = [] {
  InventoryData::SetCargoSizeLookup([](const std::string& id) -> std::optional<int> {
    auto item = ItemData::Get(id);
    return item ? std::optional<int>(item->cargo_size) : std::nullopt;
  });
  return true;
}();
}  // namespace

int ItemData::GetQuantity(int cargo) const { return cargo / (cargo_size < 2 ? 1 : cargo_size); }

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("ItemData", &ItemData::Load, [] { ItemData::item_list.clear(); });

void ItemData::Load(const std::string& folder) {
  FillRegistry(item_list, folder);
  SortRegistry(item_list);
}

std::shared_ptr<ItemData> ItemData::Get(const std::string& id) { return FindFirstById(item_list, id); }

}  // namespace Quarrow
