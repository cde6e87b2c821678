#pragma once
// Fights a target with hit points (a Destructible): strikes whenever the attack is ready and the
// target in range, walks back into range when it is not, and once the target is dead gathers what
// remains of it nearby (a resource of `loot_gather`).
#include <memory>

#include <glm/glm.hpp>

#include "colony/content/ActionBasic.h"
#include "colony/content/GroupData.h"

namespace Quarrow {

class Destructible;

class ActionAttack : public ActionBasic {
 public:
  static constexpr float kLootDist = 3;  // search radius for the remains

  std::shared_ptr<GroupData> weapon;       // tool group shown while attacking
  std::shared_ptr<GroupData> loot_gather;  // remains gathered after a kill; none gathers nothing

  // The target has a Destructible, and the character an attack component that may attack it.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;
  void UpdateAction(Character* character, Interactable* target) override;
  void StopAction(Character* character, Interactable* target) override;
  bool IsAttackAction() const override { return true; }

  // Stands, then gathers the nearest remains of `loot_gather` within kLootDist of `around`: the
  // place of the kill, or the last target position (which the character refreshes only twice a
  // second, so a quick kill is looked for where it fell).
  void FindNextTarget(Character* character);
  void FindNextTarget(Character* character, const glm::vec3& around);
  // Walks back into range of `target` and resumes attacking it.
  void AttackTarget(Character* character, Destructible* target);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
    t.Field("weapon", &ActionAttack::weapon);
    t.Field("loot_gather", &ActionAttack::loot_gather);
  }
};

}  // namespace Quarrow
