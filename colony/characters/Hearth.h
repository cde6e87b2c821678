#pragma once
// A warm place: once its building is finished, every colonist within `radius` (only one asleep
// there, with `sleepers_only`) gains `value_per_hour` of one need per game hour. The colony's
// warmth comes from these: the headquarters' hearth and the beds of shelters and houses. Who may
// be in reach is looked for twice a second, among every colonist; each frame asks only those.
#include <vector>

#include "colony/content/AttributeTypeNames.h"
#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Ref.h"

namespace Quarrow {

class Colonist;
class Construction;

class Hearth : public engine::Component {
 public:
  AttributeType attribute = AttributeType::Heat;  // the need it gives
  float value_per_hour = 0;                        // given per game hour to each colonist it reaches
  float radius = 4;                                // reach from the object's position
  bool sleepers_only = false;                      // only colonists asleep within reach

  // Every live hearth, in creation order.
  static engine::PerWorld<std::vector<Hearth*>> hearth_list;
  static const std::vector<Hearth*>& GetAll() { return hearth_list; }

  // Not a building, or a completed one.
  bool IsCompleted() const;
  // Finished, and the colonist is alive, within reach and, when asked, asleep.
  bool Reaches(const Colonist& colonist) const;

  void OnCreate() override;
  void OnRemove() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("attribute", &Hearth::attribute);
    t.Field("value_per_hour", &Hearth::value_per_hour);
    t.Field("radius", &Hearth::radius);
    t.Field("sleepers_only", &Hearth::sleepers_only);
  }

 private:
  engine::Ref<Construction> construct_;
  std::vector<engine::Ref<Colonist>> near_;  // within reach, or near enough to walk into it
  float refresh_timer_ = 0;                  // scaled seconds until `near_` is looked for again
  float refresh_offset_ = 0;                 // this hearth's share of the interval
};

}  // namespace Quarrow
