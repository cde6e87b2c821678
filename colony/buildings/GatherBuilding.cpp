/*
 * Lets a building stand in for the resource beneath it: stock, maximum and yields are read from a
 * target, and harvested units are passed on to it. The target is chosen on the first frame and
 * again at each onBuild, and the chosen resource stays unselectable until the building is removed
 * or changes target. Since the base class's CanHarvest goes through the virtual GetValue, a
 * building whose target is dead counts as empty and cannot be harvested.
 */
#include "colony/buildings/GatherBuilding.h"

#include "colony/buildings/Buildable.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(GatherBuilding, "GatherBuilding");

void GatherBuilding::OnCreate() {
  Gatherable::OnCreate();
  buildable.Reset(GetComponent<Buildable>());
  if (Buildable* b = buildable.get()) b->onBuild.Add([this] { OnBuild(); }, this);
}

void GatherBuilding::OnFirstFrame() {
  Gatherable::OnFirstFrame();
  // Covers a building that is already placed; one still in build mode gets a target here too, but
  // the resource stays selectable until onBuild runs this again.
  OnBuild();
}

void GatherBuilding::OnRemove() {
  Gatherable::OnRemove();
  if (Gatherable* resource = target.get())
    if (Selectable* s = resource->GetSelectable()) s->selection_active = true;
}

void GatherBuilding::OnBuild() {
  const glm::vec3 pos = transform().position();
  // Another gathering building answers through its own target; taking one as a target would let
  // two of them ask each other for ever.
  Gatherable* best = nullptr;
  // The limit shrinks with each hit: at 2, resources 1.5 and then 1.2 away are both taken in turn
  // and 1.2 wins, while one exactly 2 away is refused.
  float best_dist = target_dist;
  for (Gatherable* g : resource_list) {
    if (g == this || !g->IsAlive() || dynamic_cast<GatherBuilding*>(g)) continue;
    const float d = glm::distance(g->transform().position(), pos);
    if (d < best_dist) {
      best = g;
      best_dist = d;
    }
  }
  // A resource it no longer stands on may be picked again.
  if (Gatherable* previous = target.get(); previous && previous != best)
    if (Selectable* s = previous->GetSelectable()) s->selection_active = true;
  target.Reset(best);
  if (best && !IsBuilding())
    if (Selectable* s = best->GetSelectable()) s->selection_active = false;
}

Gatherable* GatherBuilding::GetTarget() const { return target.get(); }

Gatherable* GatherBuilding::LiveTarget() const {
  Gatherable* resource = target.get();
  return resource && resource->IsAlive() ? resource : nullptr;
}

bool GatherBuilding::IsBuilding() const {
  const Buildable* b = buildable.get();
  return b && b->IsBuilding();
}

void GatherBuilding::AddValue(int v) {
  // The resource changes its own stock, saves it under its own id and starts its own removal at 0.
  if (Gatherable* resource = target.get()) resource->AddValue(v);
}

int GatherBuilding::GetValue() const {
  const Gatherable* resource = LiveTarget();
  return resource ? resource->GetValue() : 0;
}

int GatherBuilding::GetMaxValue() const {
  const Gatherable* resource = LiveTarget();
  return resource ? resource->GetMaxValue() : 0;
}

std::shared_ptr<ItemData> GatherBuilding::GetHarvestItem() const {
  const Gatherable* resource = LiveTarget();
  return resource ? resource->GetHarvestItem() : nullptr;
}

std::shared_ptr<ItemData> GatherBuilding::GetItem() const {
  const Gatherable* resource = LiveTarget();
  return resource ? resource->GetItem() : nullptr;
}

}  // namespace Quarrow
