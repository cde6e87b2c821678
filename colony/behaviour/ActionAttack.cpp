/*
 * Runs a fight one frame at a time: the update strikes, orders a new approach when the target is
 * out of reach, or turns to the remains once the target is dead. No state of the fight is kept
 * here; cooldown, range and death are asked anew from the character and the target in each update.
 * Both the approach and the gathering are given as interrupting orders, after the character has
 * been stopped.
 */
#include "colony/behaviour/ActionAttack.h"

#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/AttackActionLink.h"
#include "colony/behaviour/StopAndStand.h"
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
  // Death is tested before the cooldown, so a target killed by somebody else is left at once, even
  // while this character's own attack is not ready.
  if (destructible->IsDead()) {
    FindNextTarget(character, destructible->transform().position());
    return;
  }
  if (!attack->IsCooldownReady()) return;
  // Range matters only when a strike is due: a target that steps away during the cooldown is not
  // followed until the cooldown has run out.
  if (!character->IsAttackTargetInRange()) {
    AttackTarget(character, destructible);
    return;
  }
  attack->AttackStrike(*destructible);
  // A dead target can no longer be attacked, so the next frame would stop the action before it saw
  // the death: the remains are looked for now.
  if (destructible->IsDead()) FindNextTarget(character, destructible->transform().position());
}

void ActionAttack::AttackTarget(Character* character, Destructible* target) {
  if (!character) return;
  // Stopping the character can have effects on the target, so it is held by reference over that
  // call and tested again before the order.
  engine::Ref<Destructible> kept(target);
  character->StopAction();
  auto attack = Get<ActionAttack>();
  if (attack && kept) character->OrderInterupt(attack, kept->GetInteractable(), false);
}

void ActionAttack::FindNextTarget(Character* character) {
  if (character) FindNextTarget(character, character->GetLastTargetPos());
}

void ActionAttack::FindNextTarget(Character* character, const glm::vec3& around) {
  if (!character) return;
  // Standing comes first, so the character is already at rest if there is no loot group, no
  // remains in reach or no gather action.
  StopAndStand(*character);
  // Without a group every resource would count as remains.
  if (!loot_gather) return;
  Gatherable* remains = Gatherable::GetNearest(loot_gather.get(), around, kLootDist, nullptr);
  auto gather = Get<ActionGather>();
  if (remains && gather) character->OrderInterupt(gather, remains->GetInteractable(), false);
}

void ActionAttack::StopAction(Character* character, Interactable*) {
  if (!character) return;
  character->StopAnimate();
  character->HideTools();
}

}  // namespace Quarrow
