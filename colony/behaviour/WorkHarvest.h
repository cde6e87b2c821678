#pragma once
// Harvesting: the nearest harvest zone that has something to harvest and wants another worker,
// and only without one the nearest resource that does. In a zone the colonist picks up loose
// items first, then attacks what lives there, then gathers; at a single resource it gathers.
#include <memory>

#include "colony/behaviour/ActionAttack.h"
#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/ActionTake.h"
#include "colony/content/WorkBasic.h"

namespace Quarrow {

class WorkHarvest : public WorkBasic {
 public:
  std::shared_ptr<ActionGather> action_gather;  // on resources
  std::shared_ptr<ActionAttack> action_attack;  // on animals
  std::shared_ptr<ActionTake> action_take;      // on loose items

  // A zone this character can harvest in, or a resource it can harvest.
  bool CanDoWork(Colonist* colonist, Interactable* target) override;
  // As the factory work: a Workable decides, none takes anyone; false without a target.
  bool CanBeAutoAssigned(Interactable* target) override;
  Interactable* FindBestTarget(const glm::vec3& pos) override;
  // One automatic order: the nearest item, else animal, else resource; nothing when there is
  // none (the colonist stays idle and the manager ends the work).
  void StartWork(Colonist* colonist) override;

  static constexpr float kZoneSearchRange = 999;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    WorkBasic::Describe(t);
    t.Field("action_gather", &WorkHarvest::action_gather);
    t.Field("action_attack", &WorkHarvest::action_attack);
    t.Field("action_take", &WorkHarvest::action_take);
  }
};

}  // namespace Quarrow
