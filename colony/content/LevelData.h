#pragma once
// One experience track (a skill): experience per level, the top level and the bonus it grants.
#include <memory>
#include <string>

#include "colony/content/BonusType.h"
#include "colony/content/CSData.h"
#include "colony/content/ContentRegistry.h"

namespace Quarrow {

class LevelData : public CSData {
 public:
  std::string id;  // experience is stored per colonist under it
  std::string title;
  int xp_per_level = 0;
  int level_max = 0;
  BonusType bonus = BonusType::None;
  float bonus_value = 0;  // per level above the first
  std::shared_ptr<GroupData> bonus_target;  // none: the bonus applies to everything

  // xp / xp_per_level + 1 (toward zero; 1 when xp_per_level is 0), raised to 1 or lowered to
  // level_max.
  int GetLevel(int xp) const;
  // Experience at which `level` (capped at level_max) starts; 0 for level 0 or below.
  int GetRequiredXP(int level) const;
  // bonus_value for every level above the first (capped at level_max); 0 for level 0 or below.
  float GetBonusValue(int level) const;
  bool BonusAppliesTo(BonusType type, const GroupCarrier* target, const CraftData* target_data) const {
    return BonusApplies(bonus, bonus_target.get(), type, target, target_data);
  }

  // The level on the first track with that id; 0 when there is none.
  static int GetLevel(const std::string& id, int xp);

  // Every track, in load order.
  static Registry<LevelData> level_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<LevelData> GetLevelData(const std::string& id);
  static const Registry<LevelData>& GetAll() { return level_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("id", &LevelData::id);
    t.Field("title", &LevelData::title);
    t.Field("xp_per_level", &LevelData::xp_per_level);
    t.Field("level_max", &LevelData::level_max);
    t.Field("bonus", &LevelData::bonus);
    t.Field("bonus_value", &LevelData::bonus_value);
    t.Field("bonus_target", &LevelData::bonus_target);
  }
};

}  // namespace Quarrow
