#include "colony/content/LevelData.h"

#include <algorithm>
#include <cstdint>

#include "colony/content/IntMath.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(LevelData, "LevelData");

Registry<LevelData> LevelData::level_list;

int LevelData::GetLevel(int xp) const {
  // In 64 bits: the lowest int divided by -1, and the top level plus one, do not fit in int.
  const int64_t n = xp_per_level == 0 ? 0 : int64_t{xp} / int64_t{xp_per_level};
  const int64_t level = n + 1;
  if (level < 1) return 1;
  if (level > level_max) return level_max;
  return static_cast<int>(level);
}

int LevelData::GetRequiredXP(int level) const {
  if (level <= 0) return 0;
  return ClampToInt((int64_t{std::min(level, level_max)} - 1) * int64_t{xp_per_level});
}

float LevelData::GetBonusValue(int level) const {
  if (level <= 0) return 0;
  return bonus_value * static_cast<float>(int64_t{std::min(level, level_max)} - 1);
}

int LevelData::GetLevel(const std::string& id, int xp) {
  auto track = GetLevelData(id);
  return track ? track->GetLevel(xp) : 0;
}

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("LevelData", &LevelData::Load, [] { LevelData::level_list.clear(); });

void LevelData::Load(const std::string& folder) { FillRegistry(level_list, folder); }

std::shared_ptr<LevelData> LevelData::GetLevelData(const std::string& id) { return FindFirstById(level_list, id); }

}  // namespace Quarrow
