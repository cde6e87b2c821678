/*
 * Holds a site's wanted number of workers and compares it with the number the work roster reports.
 * SetWorkerAmount writes the number to both the field and the world state, and the first frame
 * reads it back. The two assignment tests weigh it against a count asked of the roster each time,
 * as no worker list is kept here.
 */
#include "colony/buildings/Workable.h"

#include <algorithm>

#include "colony/buildings/Construction.h"
#include "colony/buildings/WorkRoster.h"
#include "colony/core/SubValue.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Workable, "Workable");

namespace {
constexpr SubValue<int> kWorkers{"workers"};
}

void Workable::OnCreate() {
  select.Reset(GetComponent<Selectable>());
  interact.Reset(GetComponent<Interactable>());
  contruct.Reset(GetComponent<Construction>());
  uid.Reset(GetComponent<UniqueID>());
}

void Workable::OnFirstFrame() {
  kWorkers.LoadInto(uid ? uid.get() : GetComponent<UniqueID>(), workers);
}

void Workable::SetWorkerAmount(int value) {
  // std::clamp needs an upper bound that is not below the lower one, so a negative workers_max
  // counts as 0. With a maximum of 5, asking for 8 gives 5.
  workers = std::clamp(value, 0, std::max(workers_max, 0));
  kWorkers.Store(uid ? uid.get() : GetComponent<UniqueID>(), workers);
}

std::vector<Character*> Workable::GetAssignedWorkers() const {
  const Interactable* target = GetInteractable();
  const WorkRoster* roster = WorkRoster::Find(gameObject().world());
  if (!target || !roster) return {};
  return roster->GetWorkersOn(*target);
}

int Workable::CountAssignedWorkers() const {
  const Interactable* target = GetInteractable();
  const WorkRoster* roster = WorkRoster::Find(gameObject().world());
  return target && roster ? roster->CountWorkersOn(*target) : 0;
}

bool Workable::IsValid() const {
  const Construction* building = contruct ? contruct.get() : GetComponent<Construction>();
  return !building || building->IsCompleted();
}

// With 2 wanted, 1 assigned makes this true, 3 make IsOverAssigned true, and exactly 2 make both
// false, so a filled site is left alone.
bool Workable::CanBeAssigned() const { return IsValid() && workers > 0 && CountAssignedWorkers() < workers; }

bool Workable::IsOverAssigned() const { return IsValid() && CountAssignedWorkers() > workers; }

Selectable* Workable::GetSelectable() const { return select ? select.get() : GetComponent<Selectable>(); }

Interactable* Workable::GetInteractable() const {
  return interact ? interact.get() : GetComponent<Interactable>();
}

}  // namespace Quarrow
