#include "colony/progression/TechData.h"

#include <algorithm>

#include "colony/content/ItemData.h"
#include "colony/core/TheData.h"
#include "colony/world/Selectable.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TechData, "TechData");

Registry<TechData> TechData::tlist;

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added = TheData::AddContentKind("TechData", &TechData::Load, [] { TechData::tlist.clear(); });

void TechData::Load(const std::string& folder) { FillRegistry(tlist, folder); }

namespace {

// An empty list takes everyone; a list takes what carries one of its groups.
bool Matches(const std::vector<std::shared_ptr<GroupData>>& groups, const GroupCarrier* carrier) {
  if (groups.empty()) return true;
  if (!carrier) return false;
  // HasGroup holds for no group at all, so an unresolved entry would let everything through.
  return std::any_of(groups.begin(), groups.end(), [carrier](const auto& g) { return g && carrier->HasGroup(g.get()); });
}

}  // namespace

bool TechData::CanReceive(const Selectable* receiver) const { return Matches(tech_receiver, receiver); }

bool TechData::CanTarget(const Selectable* target) const { return target && Matches(tech_target, target); }

bool TechData::CanTarget(const CraftData* item) const { return item && Matches(tech_target, item); }

}  // namespace Quarrow
