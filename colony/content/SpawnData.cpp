#include "colony/content/SpawnData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(SpawnData, "SpawnData");

Registry<SpawnData> SpawnData::spawn_list;

void SpawnData::Load(const std::string& folder) { FillRegistry(spawn_list, folder); }

std::shared_ptr<SpawnData> SpawnData::Get(const std::string& id) { return FindFirstById(spawn_list, id); }

}  // namespace Quarrow
