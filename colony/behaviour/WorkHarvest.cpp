/*
 * Picks what a colonist harvests and turns the choice into one order. `FindBestTarget` looks for a
 * zone before it goes through the resources, `CanDoWork` and `CanBeAutoAssigned` judge a given
 * target, and `StartWork` decides what to do there only when the work begins. Searches made within
 * one `WorkSearchPass` share the resource positions held in `pass_positions`.
 */
#include "colony/behaviour/WorkHarvest.h"

#include <vector>

#include "colony/behaviour/WorkSearch.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Workable.h"
#include "colony/buildings/Zone.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/characters/WorkSearchPass.h"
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

namespace {

// The resources' positions as one search of the open pass read them, for the pass's next searches
// (one from each base); read again when the list changed.
struct PassPositions {
  uint64_t pass = 0;
  std::vector<Gatherable*> list;
  std::vector<glm::vec3> positions;

  // Gives positions in the order of `live`, or null when no pass is open (pass 0), since nothing
  // would then tell when they are out of date. The pointer holds until the next call that refills
  // the vector.
  const glm::vec3* For(const std::vector<Gatherable*>& live) {
    const uint64_t current = WorkSearchPass::Current();
    if (current == 0) return nullptr;
    // The list is compared entry by entry, so a resource added or removed in mid-pass cannot shift
    // the positions against it.
    if (pass != current || list != live) {
      pass = current;
      list = live;
      positions.resize(live.size());
      // A null entry still gets a position to keep the indices equal; the search skips it.
      for (size_t i = 0; i < live.size(); ++i)
        positions[i] = live[i] ? live[i]->transform().position() : glm::vec3(0.0f);
    }
    return positions.data();
  }
};

PassPositions pass_positions;

}  // namespace

Interactable* WorkHarvest::FindBestTarget(const glm::vec3& pos) {
  if (Zone* zone = Zone::GetNearestUnassigned(pos, range)) return zone->GetInteractable();
  // Gatherable::GetNearestUnassigned, with the worker count asked only of a resource nearer than
  // the best so far: a colony has thousands of resources and asks twice a second.
  const std::vector<Gatherable*>& all = Gatherable::GetAll();
  // The search has no colonist yet, so the harvest check runs without a character. A resource
  // whose `GetWorkable` gives nothing is passed over.
  const auto passes = [](const Gatherable& g) {
    const Workable* work = g.GetWorkable();
    return g.CanHarvest() && work && work->CanBeAssigned();
  };
  Gatherable* resource = nullptr;
  // With range 50 and resources at 30, 40 and 20, the test runs for the first and, if that passes,
  // not for the second, then again for the third. An empty list may give null here too, and both
  // branches then find nothing.
  if (const glm::vec3* known = pass_positions.For(all)) {
    resource = NearestPassingAt(all, known, pos, range, passes);
  } else {
    resource = NearestPassing(all, pos, range, [](const Gatherable& g) { return g.transform().position(); }, passes);
  }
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
  // Each branch is taken only if its object also has an Interactable, so an item without one falls
  // through to the animal and then to the resource.
  if (Interactable* i = item ? item->GetComponent<Interactable>() : nullptr)
    colonist->AutoOrder(action_take, i);
  else if (Interactable* e = animal ? animal->GetInteractable() : nullptr)
    colonist->AutoOrder(action_attack, e);
  else if (Interactable* g = resource ? resource->GetInteractable() : nullptr)
    colonist->AutoOrder(action_gather, g);
}

}  // namespace Quarrow
