/*
 * Runs an attack order as a choice made anew on each update: finish with a dead target, wait for
 * the cooldown, strike, or go back into range. The cooldown and the right to attack belong to the
 * character's AttackActionLink and the hit points to the target's Destructible, so nothing is
 * stored here between updates. Chasing and looting are not done in place but handed to the
 * character as interrupting orders.
 */
#include "colony/behaviour/ActionAttack.h"

#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/AttackActionLink.h"
#include "colony/buildings/Gatherable.h"
#include "colony/characters/Character.h"
#include "colony/combat/Destructible.h"
#include "colony/world/Interactable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionAttack, "ActionAttack");

namespace {
Destructible* DestructibleOf(Interactable* target) {
  return target ? target->GetComponent<Destructible>() : nullptr;
}
}  // namespace

bool ActionAttack::CanDoAction(Character* character, Interactable* target) {
  Destructible* destructible = DestructibleOf(target);
  const AttackActionLink* attack = AttackActionLink::Of(character);
  return destructible && attack && attack->CanAttack(*destructible);
}

void ActionAttack::StartAction(Character* character, Interactable* target) {
  if (!character) return;
  character->HideTools();
  character->ShowTool(weapon);
  if (target) character->FaceToward(target->transform().position());
}

void ActionAttack::UpdateAction(Character* character, Interactable* target) {
  Destructible* destructible = DestructibleOf(target);
  AttackActionLink* attack = AttackActionLink::Of(character);
  if (!destructible || !attack) return;
  // Tested before the cooldown, so a kill ends the attack at once instead of after the next
  // recharge.
  if (destructible->IsDead()) {
    FindNextTarget(character);
    return;
  }
  // This holds back the chase as well: until the attack is ready the character neither strikes nor
  // is sent after the target.
  if (!attack->IsCooldownReady()) return;
  if (character->IsAttackTargetInRange())
    attack->AttackStrike(*destructible);
  else
    AttackTarget(character, destructible);
}

void ActionAttack::AttackTarget(Character* character, Destructible* target) {
  if (!character) return;
  // Held in a Ref across StopAction and tested again below, so no order is given if the target is
  // gone by then.
  engine::Ref<Destructible> kept(target);
  character->StopAction();
  // Takes the first registered attack action, which need not be this instance.
  auto attack = Get<ActionAttack>();
  if (attack && kept) character->OrderInterupt(attack, kept->GetInteractable(), false);
}

void ActionAttack::FindNextTarget(Character* character) {
  if (!character) return;
  // Comes before the early returns, so the character stops even when there is nothing to loot.
  StopAndStand(*character);
  // Without a group every resource would count as remains.
  if (!loot_gather) return;
  Gatherable* remains =
      Gatherable::GetNearest(loot_gather.get(), character->GetLastTargetPos(), kLootDist, nullptr);
  auto gather = Get<ActionGather>();
  if (remains && gather) character->OrderInterupt(gather, remains->GetInteractable(), false);
}

void ActionAttack::StopAction(Character* character, Interactable*) {
  if (!character) return;
  character->StopAnimate();
  character->HideTools();
}

}  // namespace Quarrow
