/*
 * Picks random members of a craft group and resolves nested groups down to a definition that can
 * be created. The registry of groups is kept in load order, and the picking itself is left to the
 * shared random helpers.
 */
#include "colony/content/CraftGroupData.h"

#include "colony/content/ItemData.h"
#include "colony/content/RandomPick.h"
#include "engine/core/Log.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(CraftGroupData, "CraftGroupData");

Registry<CraftGroupData> CraftGroupData::craft_group_list;

std::shared_ptr<CraftData> CraftGroupData::GetRandomData() const { return PickRandom(values); }

std::shared_ptr<CraftData> CraftGroupData::GetRandomUniqueData(
    const std::vector<std::shared_ptr<CraftData>>& existing) const {
  return PickRandomUnique(values, existing);
}

std::shared_ptr<CraftData> CraftGroupData::ResolveRandom(const std::shared_ptr<CraftData>& data) {
  std::shared_ptr<CraftData> current = data;
  // The bound is inclusive: with a limit of 2, two nested groups are opened and the third pass
  // returns the definition, while three nested groups fall through to the warning.
  for (int depth = 0; depth <= kMaxGroupDepth; ++depth) {
    auto group = std::dynamic_pointer_cast<CraftGroupData>(current);
    // An empty pointer also fails the cast, so a null input or an empty group returns none here
    // without a warning.
    if (!group) return current;
    current = group->GetRandomData();
  }
  engine::Log::Warning("Craft group \"" + (data ? data->id : std::string()) +
                       "\" nests too deep (does it contain itself?)");
  return nullptr;
}

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("CraftGroupData", &CraftGroupData::Load, [] { CraftGroupData::craft_group_list.clear(); });

void CraftGroupData::Load(const std::string& folder) { FillRegistry(craft_group_list, folder); }

std::shared_ptr<CraftGroupData> CraftGroupData::Get(const std::string& id) {
  return FindFirstById(craft_group_list, id);
}

}  // namespace Quarrow
