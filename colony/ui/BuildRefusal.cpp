/*
 * Tests requirements, build limit, free slot and cost independently and adds a line for each
 * failure, so the player sees every obstacle at once.
 */
#include "colony/ui/BuildRefusal.h"

#include <memory>
#include <optional>
#include <string>

#include "colony/buildings/BuildingManager.h"
#include "colony/content/ColonyQueries.h"
#include "colony/content/ConstructionData.h"

namespace Quarrow {

bool IsRequirementMet(const CraftData& required, int count) {
  if (auto* building = dynamic_cast<const ConstructionData*>(&required))
    return ColonyQueries::CountBuildings(*building) >= count;
  // An empty result counts as met, so a craft without a completion state blocks nothing; `count`
  // matters for buildings only.
  const std::optional<bool> completed = ColonyQueries::TechCompleted(required);
  return !completed || *completed;
}

std::string BuildRefusal(const ConstructionData& kind, bool needs_slot) {
  std::string text;
  auto add = [&text](const std::string& line) {
    if (!text.empty()) text += "\n";
    text += line;
  };
  const CraftCostData cost = kind.GetCraftCost();
  for (const auto& [required, count] : cost.requirements) {
    if (IsRequirementMet(*required, count)) continue;
    // Two of a kind titled Storage give "Needs 2 Storage", one gives "Needs Storage".
    add(count > 1 ? "Needs " + std::to_string(count) + " " + required->title : "Needs " + required->title);
  }
  // A limit of zero or less means no limit.
  if (kind.build_limit > 0 && ColonyQueries::CountBuildings(kind) >= kind.build_limit) add("Build limit reached");
  if (needs_slot) {
    const BuildingManager* manager = BuildingManager::Get();
    if (!manager || !manager->HasFreeSlot(&kind)) add("No free slot");
  }
  if (!kind.HasCraftCost()) add("Not enough resources");
  return text;
}

}  // namespace Quarrow
