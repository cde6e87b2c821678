/*
 * Picks names for a colonist look and keeps the shared list of looks. Both unique pickers gather
 * the unused names first and draw once among them, so the chance stays even and no retries are
 * needed.
 */
#include "colony/content/ColonistSkinData.h"

#include <algorithm>

#include "colony/content/ColonyQueries.h"
#include "engine/platform/Random.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonistSkinData, "ColonistSkinData");

Registry<ColonistSkinData> ColonistSkinData::skin_list;

std::string ColonistSkinData::GetRandomName() const {
  if (names.empty()) return "";
  // The upper bound has to be exclusive: 3 names give indexes 0 to 2.
  return names[engine::Random::Range(0, static_cast<int>(names.size()))];
}

std::string ColonistSkinData::GetRandomUniqueName() const {
  // Asked name by name, so a big colony is not listed for every new colonist.
  std::vector<const std::string*> free;
  for (const std::string& n : names)
    if (!ColonyQueries::IsNameWorn(n)) free.push_back(&n);
  // With every name in use a duplicate is accepted; an empty list ends up as "".
  if (free.empty()) return GetRandomName();
  return *free[engine::Random::Range(0, static_cast<int>(free.size()))];
}

// Tests against the caller's list alone, not the living colonists, so names handed out in one
// batch must be added to `taken` between calls.
std::string ColonistSkinData::GetRandomUniqueName(const std::vector<std::string>& taken) const {
  std::vector<const std::string*> free;
  for (const std::string& n : names)
    if (std::find(taken.begin(), taken.end(), n) == taken.end()) free.push_back(&n);
  if (free.empty()) return GetRandomName();
  return *free[engine::Random::Range(0, static_cast<int>(free.size()))];
}

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("ColonistSkinData", &ColonistSkinData::Load, [] { ColonistSkinData::skin_list.clear(); });

void ColonistSkinData::Load(const std::string& folder) { FillRegistry(skin_list, folder); }

std::shared_ptr<ColonistSkinData> ColonistSkinData::Get(const std::string& id) { return FindFirstById(skin_list, id); }

}  // namespace Quarrow
