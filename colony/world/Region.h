#pragma once
// An authored trigger volume with an id: counts the characters inside it, raises enter and exit
// callbacks, and offers random positions and containment tests. Narrative events use regions as
// triggers, targets and conditions. Its box comes from its own collider.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "colony/content/GroupData.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Character;

class Region : public engine::Component {
 public:
  std::string region_id;  // shared by the regions of one area
  std::shared_ptr<GroupData> trigger_group;  // only characters of this group count; none: all
  engine::CallbackList<Character*> onEnterRegion;  // on every counted entry
  engine::CallbackList<Character*> onExitRegion;   // when the last one has left
  int nb_in_region = 0;  // characters inside now
  glm::vec3 center{0.0f};   // the volume, from the collider at creation
  glm::vec3 extents{0.0f};  // half sizes

  static engine::PerWorld<std::vector<Region*>> region_list;

  void OnEnter(Character* actor);
  void OnExit(Character* actor);
  // The callbacks alone, without counting.
  void TriggerRegionEffects(Character* actor) { onEnterRegion.Invoke(actor); }
  void TriggerRegionEffectsExit(Character* actor) { onExitRegion.Invoke(actor); }
  bool IsActivated() const { return nb_in_region > 0; }
  glm::vec3 PickRandomPosition() const;
  // Strictly inside the box, on all three axes / on x and y / on x and z.
  bool IsInside(const glm::vec3& pos) const;
  bool IsInsideXY(const glm::vec3& pos) const;
  bool IsInsideXZ(const glm::vec3& pos) const;

  // One of the regions with that id, chosen at random when there are several; none for "".
  static Region* Get(const std::string& id);
  static std::vector<Region*> GetAll(const std::string& id);
  static const std::vector<Region*>& GetAll() { return region_list; }
  static Region* GetNearest(const glm::vec3& pos, float range);

  void OnCreate() override;
  void OnRemove() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("region_id", &Region::region_id);
    t.Field("trigger_group", &Region::trigger_group);
    t.Field("onEnterRegion", &Region::onEnterRegion);
    t.Field("onExitRegion", &Region::onExitRegion);
  }

 private:
  bool Counts(Character* actor) const;
  static engine::GameObject* ObjectOf(Character* actor);

  // The objects of the characters counted in, once per counted entry.
  std::vector<engine::Ref<engine::GameObject>> inside_;
};

}  // namespace Quarrow
