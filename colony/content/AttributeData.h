#pragma once
// One need or vital value of colonists and of the colony (health, energy, hunger, ...): its
// range, its drain and what depletion costs.
#include <memory>
#include <string>

#include "colony/content/AttributeTypeNames.h"
#include "colony/content/CSData.h"
#include "colony/content/ContentRegistry.h"

namespace Quarrow {

class AttributeData : public CSData {
 public:
  AttributeType type = AttributeType::None;  // which attribute; the look-up key
  std::string title;
  float start_value = 100;  // given to a colonist that does not have the attribute yet
  float max_value = 100;    // values stay within 0 and this
  float value_per_hour = -100;  // change per game hour; negative drains
  std::string low_status;       // shown while the value is at or below low_threshold
  float low_threshold = 25;
  float deplete_hp_loss = -100;  // health change per game hour while depleted (below 0.01)
  float deplete_move_mult = 1;   // movement speed factor while depleted
  float deplete_gather_mult = 1;  // gathering speed factor while depleted

  // Every attribute, in load order.
  static Registry<AttributeData> attribute_list;
  static void Load(const std::string& folder = "");
  // The first attribute of that type, or none.
  static std::shared_ptr<AttributeData> Get(AttributeType type);
  static const Registry<AttributeData>& GetAll() { return attribute_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("type", &AttributeData::type);
    t.Field("title", &AttributeData::title);
    t.Field("start_value", &AttributeData::start_value);
    t.Field("max_value", &AttributeData::max_value);
    t.Field("value_per_hour", &AttributeData::value_per_hour);
    t.Field("low_status", &AttributeData::low_status);
    t.Field("low_threshold", &AttributeData::low_threshold);
    t.Field("deplete_hp_loss", &AttributeData::deplete_hp_loss);
    t.Field("deplete_move_mult", &AttributeData::deplete_move_mult);
    t.Field("deplete_gather_mult", &AttributeData::deplete_gather_mult);
  }
};

}  // namespace Quarrow
