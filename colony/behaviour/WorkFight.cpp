/*
 * Finds an enemy, checks that it can be attacked and hands the fight to the character. The
 * colonist itself is not examined by CanDoWork.
 */
#include "colony/behaviour/WorkFight.h"

#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/combat/Destructible.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(WorkFight, "WorkFight");

bool WorkFight::CanDoWork(Colonist*, Interactable* target) {
  const Destructible* enemy = target ? target->GetComponent<Destructible>() : nullptr;
  return enemy && enemy->CanBeAttacked();
}

Interactable* WorkFight::FindBestTarget(const glm::vec3& pos) {
  // Only the enemy team is searched, while CanDoWork accepts a Destructible of any team that can
  // be attacked.
  Destructible* enemy = Destructible::GetNearest(AttackTeam::Enemy, pos, kSearchRange);
  return enemy ? enemy->GetInteractable() : nullptr;
}

void WorkFight::StartWork(Colonist* colonist) {
  Character* body = colonist ? colonist->GetCharacter() : nullptr;
  // The target comes from the colonist, so it must be assigned before the work starts.
  if (body) body->AttackTarget(colonist->GetWorkTarget());
}

}  // namespace Quarrow
