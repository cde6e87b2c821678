/*
 * Keeps the sorted list of building kinds, which TheData fills and clears through the hooks
 * registered here, and looks up kinds and their item costs in it.
 */
#include "colony/content/ConstructionData.h"

#include "colony/content/ItemData.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ConstructionData, "ConstructionData");

Registry<ConstructionData> ConstructionData::construction_list;

// Stops at the first match: entries of 5 and 3 for one item give 5, whereas GetCraftCost adds them
// up to 8.
int ConstructionData::GetItemCost(const ItemData* item) const {
  for (const ItemSet& set : craft_items)
    if (set.item.get() == item) return set.quantity;
  return 0;
}

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("ConstructionData", &ConstructionData::Load, [] { ConstructionData::construction_list.clear(); });

void ConstructionData::Load(const std::string& folder) {
  FillRegistry(construction_list, folder);
  SortRegistry(construction_list);
}

std::shared_ptr<ConstructionData> ConstructionData::Get(const std::string& id) {
  return FindFirstById(construction_list, id);
}

}  // namespace Quarrow
