#pragma once
// Fighting: the nearest enemy up to 999 units from the base point, whatever `range` says (the
// colonist manager still only sends colonists within `range` of it), attacked through the
// character's own attack order.
#include <memory>

#include "colony/behaviour/ActionAttack.h"
#include "colony/content/WorkBasic.h"

namespace Quarrow {

class WorkFight : public WorkBasic {
 public:
  // Authored; the attack itself is the character's registered attack action.
  std::shared_ptr<ActionAttack> action_attack;

  // The target can be attacked.
  bool CanDoWork(Colonist* colonist, Interactable* target) override;
  Interactable* FindBestTarget(const glm::vec3& pos) override;
  // The character's AttackTarget (a player-like order, not an automatic one).
  void StartWork(Colonist* colonist) override;

  static constexpr float kSearchRange = 999;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    WorkBasic::Describe(t);
    t.Field("action_attack", &WorkFight::action_attack);
  }
};

}  // namespace Quarrow
