/*
 * Picks random members of a spawn group and follows nested groups down to a plain spawnable, with
 * equal chances per entry at each level.
 */
#include "colony/content/SpawnGroupData.h"

#include "colony/content/RandomPick.h"
#include "engine/core/Log.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(SpawnGroupData, "SpawnGroupData");

std::shared_ptr<SpawnData> SpawnGroupData::GetRandomData() const { return PickRandom(values); }

std::shared_ptr<SpawnData> SpawnGroupData::GetRandomUniqueData(
    const std::vector<std::shared_ptr<SpawnData>>& existing) const {
  return PickRandomUnique(values, existing);
}

std::shared_ptr<SpawnData> SpawnGroupData::ResolveRandom(const std::shared_ptr<SpawnData>& data) {
  std::shared_ptr<SpawnData> current = data;
  // A null pick from an empty group fails the cast and is returned on the next pass, without the
  // warning. Seventeen passes let a plain spawnable inside 16 nested groups still resolve.
  for (int depth = 0; depth <= kMaxGroupDepth; ++depth) {
    auto group = std::dynamic_pointer_cast<SpawnGroupData>(current);
    if (!group) return current;
    current = group->GetRandomData();
  }
  engine::Log::Warning("Spawn group \"" + (data ? data->id : std::string()) +
                       "\" nests too deep (does it contain itself?)");
  return nullptr;
}

}  // namespace Quarrow
