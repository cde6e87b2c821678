/*
 * Fills the registry of craftable definitions and answers cost and requirement checks for a single
 * one. Both checks start from GetCraftCost, which merges the authored lists: HasCraftCost hands
 * the whole result to ColonyQueries, while HasRequirements reads only its requirements. The merged
 * cost is not cached, so it follows the current fields.
 */
#include "colony/content/CraftData.h"

#include "colony/content/ConstructionData.h"
#include "colony/content/ColonyQueries.h"
#include "colony/content/ItemData.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(CraftData, "CraftData");

Registry<CraftData> CraftData::craft_list;

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("CraftData", &CraftData::Load, [] { CraftData::craft_list.clear(); });

void CraftData::Load(const std::string& folder) {
  FillRegistry(craft_list, folder);
  SortRegistry(craft_list);
}

std::shared_ptr<CraftData> CraftData::Get(const std::string& id) { return FindFirstById(craft_list, id); }

bool CraftData::HasGroup(const GroupData* group) const {
  if (!group) return true;
  for (const auto& g : groups)
    if (g.get() == group) return true;
  return false;
}

CraftCostData CraftData::GetCraftCost() const {
  CraftCostData cost;
  // Entries with a null reference are skipped in all three loops and add no cost.
  for (const ItemSet& set : craft_items)
    if (set.item) cost.items.Add(set.item, set.quantity);
  for (const GroupSet& set : craft_items_groups)
    if (set.group) cost.fillers.Add(set.group, set.quantity);
  for (const auto& req : craft_requirements)
    if (req) cost.requirements.Add(req, 1);
  return cost;
}

bool CraftData::HasCraftCost() const {
  return ColonyQueries::HasCost(GetCraftCost(), 1);
}

bool CraftData::HasRequirements() const {
  const CraftCostData cost = GetCraftCost();
  bool met = true;
  for (const auto& [req, count] : cost.requirements) {
    // A building listed twice arrives once with count 2, so two must stand; a requirement that is
    // neither building nor technology blocks nothing.
    if (auto* building = dynamic_cast<const ConstructionData*>(req.get())) {
      met = met && ColonyQueries::CountBuildings(*building) >= count;
    } else if (auto completed = ColonyQueries::TechCompleted(*req)) {
      met = met && *completed;
    }
  }
  // With build_limit 3, two counted buildings pass and three fail; 0 or less means no limit.
  if (auto* self = dynamic_cast<const ConstructionData*>(this); self && self->build_limit > 0)
    met = met && ColonyQueries::CountBuildings(*self) < self->build_limit;
  return met;
}

}  // namespace Quarrow
