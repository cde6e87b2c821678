/*
 * Keeps the stock of a harvestable resource, draws what each unit yields and removes the object
 * once the stock is used up. Changes go through AddValue, which stores the new stock and, at 0 or
 * below, leads through Kill to a delayed removal. The seconds left are saved as well, so
 * OnFirstFrame can resume a removal that a save interrupted. The static searches share one scan
 * over the list that OnCreate and OnRemove maintain.
 */
#include "colony/buildings/Gatherable.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "colony/buildings/Construction.h"
#include "colony/buildings/ToolCarrier.h"
#include "colony/buildings/Workable.h"
#include "colony/content/LootData.h"
#include "colony/core/SubValue.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Gatherable, "Gatherable");

engine::PerWorld<std::vector<Gatherable*>> Gatherable::resource_list;

namespace {

constexpr SubValue<int> kValue{"value"};
// Seconds left before an exhausted resource is removed, while that removal is pending.
constexpr SubValue<float> kTimer{"timer"};

// Filters before measuring and returns null when nothing is accepted within range. Starting
// best_dist at range makes the limit exclusive: with a range of 10, a resource exactly 10 away is
// not found.
Gatherable* Nearest(const glm::vec3& pos, float range, const std::function<bool(const Gatherable&)>& accepts) {
  Gatherable* best = nullptr;
  float best_dist = range;
  for (Gatherable* g : Gatherable::resource_list) {
    if (!accepts(*g)) continue;
    const float d = glm::distance(g->transform().position(), pos);
    if (d < best_dist) {
      best = g;
      best_dist = d;
    }
  }
  return best;
}

}  // namespace

void Gatherable::OnCreate() {
  resource_list.push_back(this);
  select.Reset(GetComponent<Selectable>());
  interact.Reset(GetComponent<Interactable>());
  workable.Reset(GetComponent<Workable>());
  construction.Reset(GetComponent<Construction>());
  uid.Reset(GetComponent<UniqueID>());
  // Must be taken before OnFirstFrame loads the saved stock: authored with 1000 and saved at 300,
  // the resource keeps a maximum of 1000.
  initial_value = value;
}

void Gatherable::OnFirstFrame() {
  UniqueID* id = GetUniqueID();
  // A saved stock of 0 or less is kept as it is: unharvestable, removed at its next change;
  // unless it was saved on its way out, which then goes on where it stopped.
  kValue.LoadInto(id, value);
  if (value <= 0 && !destroyed)
    if (std::optional<float> left = kTimer.Load(id)) {
      // Set directly instead of calling Kill, which would start the full destroy_delay again: a
      // saved 0.3 seconds waits 0.3, not 0.5. A negative saved time counts as 0.
      destroyed = true;
      RemoveIn(std::max(0.0f, *left));
    }
}

void Gatherable::OnRemove() { std::erase(resource_list.value(), this); }

// These getters fall back to a component lookup while the reference is empty, so they also work
// before OnCreate has filled it.
UniqueID* Gatherable::GetUniqueID() const { return uid ? uid.get() : GetComponent<UniqueID>(); }
Selectable* Gatherable::GetSelectable() const { return select ? select.get() : GetComponent<Selectable>(); }
Interactable* Gatherable::GetInteractable() const {
  return interact ? interact.get() : GetComponent<Interactable>();
}
Workable* Gatherable::GetWorkable() const { return workable ? workable.get() : GetComponent<Workable>(); }

void Gatherable::AddValue(int v) {
  value += v;
  // Stored before Kill, so a save taken during the delay holds the exhausted stock that
  // OnFirstFrame needs to see before it looks for a timer. The sum is not capped at initial_value.
  kValue.Store(GetUniqueID(), value);
  if (value <= 0) Kill();
}

void Gatherable::Kill() {
  // Further harvests during the delay still lower the stock, but they must not restart the
  // countdown or start a second removal.
  if (destroyed) return;
  destroyed = true;
  RemoveIn(destroy_delay);
}

void Gatherable::RemoveIn(float delay) {
  Selectable* s = GetSelectable();
  // The world state is told at once when the wait cannot be kept (an inactive object).
  if (s && gameObject().activeInHierarchy()) {
    // Both fields must be set before SaveRemovalDelay, which stores nothing unless a removal is
    // pending. The end is kept as a point in time: started at 12.0 with a delay of 0.5 it is 12.5,
    // and a save at 12.2 stores 0.3.
    removal_pending_ = true;
    removal_at_ = engine::Time::timeAsDouble() + static_cast<double>(delay);
    SaveRemovalDelay();
    // The value stored above is the full delay; this refreshes it to the time really left just
    // before each save.
    if (TheGame* game = TheGame::Get())
      game->beforeSave.Add([this](const std::string&) { SaveRemovalDelay(); }, this);
    // A result of 0 means the routine did not start; the pending state is then withdrawn and the
    // removal is handed over with its delay below.
    if (StartRoutine(RemoveAfter(delay)) != 0) return;
    removal_pending_ = false;
  }
  if (s)
    s->Remove(delay);
  else
    gameObject().world().Destroy(&gameObject(), delay);
}

engine::Routine Gatherable::RemoveAfter(float delay) {
  co_await engine::WaitForSeconds(delay);
  // Cleared first, so a later save callback no longer writes a timer for this object. The wait is
  // already over, hence the removal without delay.
  removal_pending_ = false;
  if (Selectable* s = GetSelectable())
    s->Remove(0);
  else
    gameObject().world().Destroy(&gameObject());
}

float Gatherable::RemovalDelayLeft() const {
  if (!removal_pending_) return 0;
  return std::max(0.0f, static_cast<float>(removal_at_ - engine::Time::timeAsDouble()));
}

void Gatherable::SaveRemovalDelay() {
  if (!removal_pending_) return;
  kTimer.Store(GetUniqueID(), RemovalDelayLeft());
}

bool Gatherable::IsAlive() const {
  return !destroyed && gameObject().activeInHierarchy();
}

std::shared_ptr<ItemData> Gatherable::GetHarvestItem() const {
  if (loots.empty()) return item;
  // The result is used directly as an index, so the upper bound must be exclusive: 3 entries need
  // 0 to 2.
  const int index = engine::Random::Range(0, static_cast<int>(loots.size()));
  const std::shared_ptr<CSData>& entry = loots[static_cast<size_t>(index)];
  if (auto yielded = std::dynamic_pointer_cast<ItemData>(entry)) return yielded;
  // A null entry, one of another type or an empty roll ends at the fallback below.
  if (auto table = std::dynamic_pointer_cast<LootData>(entry))
    if (std::shared_ptr<ItemData> rolled = table->GetRandomItem()) return rolled;
  return item;
}

bool Gatherable::IsUnfinishedBuilding() const {
  const Construction* building = construction ? construction.get() : GetComponent<Construction>();
  return building && !building->IsCompleted();
}

// GetValue is virtual: a GatherBuilding answers with its target's stock, while the construction
// state and the harvestable flag are its own.
bool Gatherable::CanHarvest() const { return !IsUnfinishedBuilding() && harvestable && GetValue() > 0; }

bool Gatherable::CanHarvest(Character* character) const {
  // With tool_required set but no harvest_tool given, the character is not checked.
  if (tool_required && harvest_tool && !ToolCarrier::Carries(character, *harvest_tool)) return false;
  return CanHarvest();
}

Gatherable* Gatherable::GetNearestUnassigned(const glm::vec3& pos, float range) {
  return Nearest(pos, range, [](const Gatherable& g) {
    // A resource without a Workable takes no workers.
    const Workable* work = g.GetWorkable();
    // No character is known here, so a required tool plays no part in this search.
    return g.CanHarvest() && work && work->CanBeAssigned();
  });
}

Gatherable* Gatherable::GetNearest(const glm::vec3& pos, float range, const Gatherable* ignore) {
  return Nearest(pos, range, [ignore](const Gatherable& g) { return &g != ignore && g.IsAlive(); });
}

Gatherable* Gatherable::GetNearest(const ItemData* wanted, const glm::vec3& pos, float range,
                                   const Gatherable* ignore) {
  // Items match by pointer identity on the item field, not through GetItem or the loot entries.
  return Nearest(pos, range, [wanted, ignore](const Gatherable& g) {
    return &g != ignore && g.IsAlive() && g.item.get() == wanted;
  });
}

Gatherable* Gatherable::GetNearest(const GroupData* group, const glm::vec3& pos, float range,
                                   const Gatherable* ignore) {
  return Nearest(pos, range, [group, ignore](const Gatherable& g) {
    if (&g == ignore || !g.IsAlive()) return false;
    const Selectable* s = g.GetSelectable();
    // Once a group is asked for, a resource without a Selectable is rejected.
    return !group || (s && s->HasGroup(group));
  });
}

}  // namespace Quarrow
