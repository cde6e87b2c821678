/*
 * Finds, checks and starts building work, and leaves the question whether a site can be built to
 * `action_build`. The search asks it without a character, the check asks it for the colonist's
 * own, and the start orders it on the colonist's work target.
 */
#include "colony/behaviour/WorkBuild.h"

#include "colony/buildings/Construction.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(WorkBuild, "WorkBuild");

bool WorkBuild::CanDoWork(Colonist* colonist, Interactable* target) {
  const Construction* site = target ? target->GetComponent<Construction>() : nullptr;
  if (!site || !site->IsConstructing() || !action_build || !colonist) return false;
  return action_build->CanDoAction(colonist->GetCharacter(), target);
}

Interactable* WorkBuild::FindBestTarget(const glm::vec3& pos) {
  // A site the colony cannot pay yet is passed over, or it would hide every payable one farther off.
  Construction* site = Construction::GetNearestUnassigned(pos, range, [this](const Construction& candidate) {
    // No colonist is known during the search, hence the null character. Without an `action_build`
    // every site is refused.
    return action_build && action_build->CanDoAction(nullptr, candidate.GetInteractable());
  });
  return site ? site->GetInteractable() : nullptr;
}

void WorkBuild::StartWork(Colonist* colonist) {
  Interactable* target = colonist ? colonist->GetWorkTarget() : nullptr;
  // A target without a Construction gets no order.
  if (target && target->GetComponent<Construction>()) colonist->AutoOrder(action_build, target);
}

}  // namespace Quarrow
