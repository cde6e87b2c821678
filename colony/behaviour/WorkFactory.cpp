/*
 * Matches colonists to factories that lack workers, then lets the character choose how to work
 * there. Whether production is possible and whether there is room for another worker are separate
 * questions, answered by CanDoWork and CanBeAutoAssigned. StartWork relies on the work target
 * already being set on the colonist.
 */
#include "colony/behaviour/WorkFactory.h"

#include "colony/buildings/Construction.h"
#include "colony/buildings/Factory.h"
#include "colony/buildings/Workable.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(WorkFactory, "WorkFactory");

bool WorkFactory::CanDoWork(Colonist*, Interactable* target) {
  const Factory* factory = target ? target->GetComponent<Factory>() : nullptr;
  // The selection is tested before its requirements because a factory may have no recipe selected.
  return factory && factory->GetSelected() && factory->GetSelected()->HasRequirements();
}

bool WorkFactory::CanBeAutoAssigned(Interactable* target) {
  if (!target) return false;
  const Workable* workable = target->GetComponent<Workable>();
  return !workable || workable->CanBeAssigned();
}

Interactable* WorkFactory::FindBestTarget(const glm::vec3& pos) {
  Factory* factory = Factory::GetNearestUnassigned(pos, range);
  return factory ? factory->GetInteractable() : nullptr;
}

void WorkFactory::StartWork(Colonist* colonist) {
  Interactable* target = colonist ? colonist->GetWorkTarget() : nullptr;
  Character* body = colonist ? colonist->GetCharacter() : nullptr;
  // The action depends on both character and target, so it is asked for at each start rather than
  // stored in the work.
  if (target && body) colonist->AutoOrder(body->GetPriorityAction(target), target);
}

}  // namespace Quarrow
