#include "colony/behaviour/WorkHarvest.h"

#include "colony/behaviour/WorkSearch.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Workable.h"
#include "colony/buildings/Zone.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/combat/Destructible.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(WorkHarvest, "WorkHarvest");

bool WorkHarvest::CanDoWork(Colonist* colonist, Interactable* target) {
  if (!target) return false;
  Character* body = colonist ? colonist->GetCharacter() : nullptr;
  if (const Zone* zone = target->GetComponent<Zone>()) return zone->CanBeGathered(body);
  const Gatherable* resource = target->GetComponent<Gatherable>();
  return resource && resource->CanHarvest(body);
}

bool WorkHarvest::CanBeAutoAssigned(Interactable* target) {
  if (!target) return false;
  const Workable* workable = target->GetComponent<Workable>();
  return !workable || workable->CanBeAssigned();
}

Interactable* WorkHarvest::FindBestTarget(const glm::vec3& pos) {
  if (Zone* zone = Zone::GetNearestUnassigned(pos, range)) return zone->GetInteractable();
  // Gatherable::GetNearestUnassigned, with the worker count asked only of a resource nearer than
  // the best so far: a colony has thousands of resources and asks twice a second.
  Gatherable* resource = NearestPassing(
      Gatherable::GetAll(), pos, range, [](const Gatherable& g) { return g.transform().position(); },
      [](const Gatherable& g) {
        const Workable* work = g.GetWorkable();
        return g.CanHarvest() && work && work->CanBeAssigned();
      });
  return resource ? resource->GetInteractable() : nullptr;
}

void WorkHarvest::StartWork(Colonist* colonist) {
  Interactable* target = colonist ? colonist->GetWorkTarget() : nullptr;
  if (!target) return;
  Character* body = colonist->GetCharacter();
  const glm::vec3 p = colonist->transform().position();
  Item* item = nullptr;
  Destructible* animal = nullptr;
  Gatherable* resource = nullptr;
  if (const Zone* zone = target->GetComponent<Zone>()) {
    item = zone->GetNearestItem(p, kZoneSearchRange);
    animal = zone->GetNearestDestructible(p, kZoneSearchRange);
    resource = zone->GetNearestGatherable(body, p, kZoneSearchRange);
  } else {
    resource = target->GetComponent<Gatherable>();
  }
  if (Interactable* i = item ? item->GetComponent<Interactable>() : nullptr)
    colonist->AutoOrder(action_take, i);
  else if (Interactable* e = animal ? animal->GetInteractable() : nullptr)
    colonist->AutoOrder(action_attack, e);
  else if (Interactable* g = resource ? resource->GetInteractable() : nullptr)
    colonist->AutoOrder(action_gather, g);
}

}  // namespace Quarrow
