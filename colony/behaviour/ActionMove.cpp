/*
 * Leaves the walking to the character and keeps no state of its own; the update only decides when
 * the order ends.
 */
#include "colony/behaviour/ActionMove.h"

#include "colony/characters/Character.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionMove, "ActionMove");

bool ActionMove::CanDoAction(Character*, Interactable* target) { return target != nullptr; }

void ActionMove::StartAction(Character* character, Interactable* target) {
  if (character) character->MoveToTarget(target, false);
}

void ActionMove::UpdateAction(Character* character, Interactable* target) {
  // A target that is gone ends the order too, since it could never be reached.
  if (character && (!target || character->HasReachedTarget())) character->StopAction();
}

}  // namespace Quarrow
