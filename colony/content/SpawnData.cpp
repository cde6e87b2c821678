#include "colony/content/SpawnData.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(SpawnData, "SpawnData");

Registry<SpawnData> SpawnData::spawn_list;

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("SpawnData", &SpawnData::Load, [] { SpawnData::spawn_list.clear(); });

void SpawnData::Load(const std::string& folder) { FillRegistry(spawn_list, folder); }

std::shared_ptr<SpawnData> SpawnData::Get(const std::string& id) { return FindFirstById(spawn_list, id); }

}  // namespace Quarrow
