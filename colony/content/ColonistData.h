#pragma once
// A colonist kind (an adult, a child): its class bonus, growth, starting levels and looks.
#include <memory>
#include <string>
#include <vector>

#include "colony/content/BonusType.h"
#include "colony/content/ColonistLevelData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/content/CraftData.h"

namespace Quarrow {

class ColonistData : public CraftData {
 public:
  BonusType bonus = BonusType::None;  // class bonus
  float bonus_value = 0;
  std::shared_ptr<GroupData> bonus_target;  // none: the bonus applies to everything
  std::vector<std::shared_ptr<ColonistData>> grow_to;  // empty: never grows
  float grow_time = 0;  // game hours of growth before growing up
  std::vector<ColonistLevelData> starting_levels;
  std::vector<std::shared_ptr<ColonistSkinData>> skins;

  // A uniformly random skin; none when there are none.
  std::shared_ptr<ColonistSkinData> GetRandomSkin() const;
  static std::string GetSkinID(const ColonistSkinData* skin);
  // The skin's object, or the kind's own template without a skin.
  engine::TemplateRef GetTemplate(const ColonistSkinData* skin) const;
  // The skin's random (unique) name, or the kind's title without a skin.
  std::string GetRandomName(const ColonistSkinData* skin) const;
  std::string GetRandomUniqueName(const ColonistSkinData* skin) const;
  // The level of the first starting entry for the track; 1 when the kind lists none.
  int GetStartingLevel(const std::string& level_id) const;
  bool BonusAppliesTo(BonusType type, const GroupCarrier* target, const CraftData* target_data) const {
    return BonusApplies(bonus, bonus_target.get(), type, target, target_data);
  }

  // Every colonist kind, in load order.
  static Registry<ColonistData> colonist_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<ColonistData> Get(const std::string& id);
  static const Registry<ColonistData>& GetAll() { return colonist_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CraftData::Describe(t);
    t.Field("bonus", &ColonistData::bonus);
    t.Field("bonus_value", &ColonistData::bonus_value);
    t.Field("bonus_target", &ColonistData::bonus_target);
    t.Field("grow_to", &ColonistData::grow_to);
    t.Field("grow_time", &ColonistData::grow_time);
    t.Field("starting_levels", &ColonistData::starting_levels);
    t.Field("skins", &ColonistData::skins);
  }
};

}  // namespace Quarrow
