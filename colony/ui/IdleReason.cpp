/*
 * Explains idleness in two steps. GetIdleFacts reads the colonist, the storages and the last
 * assignment pass into a plain IdleFacts, and DecideIdleReason picks the reason from those facts
 * alone. IdleReasonText needs the same facts for the need's title, so GetIdleReasonText gathers
 * them once and hands them to both.
 */
#include "colony/ui/IdleReason.h"

#include <glm/glm.hpp>

#include "colony/behaviour/ActionGather.h"
#include "colony/content/WorkBasic.h"
#include "colony/behaviour/WorkHarvest.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Storage.h"
#include "colony/world/Selectable.h"
#include "colony/characters/Character.h"
#include "colony/characters/CharacterPathfind.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/characters/ColonistManager.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/Navigation.h"

namespace Quarrow {

namespace {

// The areas and snapping distance a colonist's path requests use.
constexpr engine::NavAreaMask kWalkAreas = 1;
constexpr float kDefaultSnap = 10;
// Without a harvest work there is no gather action to ask; any storage will do.
constexpr float kAnyStorage = 1e9f;

float StorageRange() {
  const std::shared_ptr<WorkHarvest> harvest = WorkBasic::Get<WorkHarvest>();
  return harvest && harvest->action_gather ? harvest->action_gather->storage_dist : kAnyStorage;
}

// Unconnected only when both ends lie on the mesh and no walk joins them; without a mesh nothing
// can be told.
bool IsWalkable(const Colonist& colonist, const glm::vec3& to) {
  const Character* body = colonist.GetCharacter();
  const CharacterPathfind* pathfind = body ? body->GetPathfind() : nullptr;
  const float snap = pathfind ? pathfind->path_dist_max : kDefaultSnap;
  engine::NavHit start, end;
  // A point that cannot be snapped to the mesh counts as reachable, so NoPath is reported only
  // when the mesh shows a break.
  if (!engine::Navigation::SamplePosition(colonist.transform().position(), snap, kWalkAreas, start) ||
      !engine::Navigation::SamplePosition(to, snap, kWalkAreas, end))
    return true;
  return engine::Navigation::IsConnected(start.position, end.position, kWalkAreas);
}

}  // namespace

// The order of the tests carries meaning. With no target in reach the reachable count is 0 too, so
// the reach test must come before NoPath; 3 in reach with 0 reachable gives NoPath, 3 with 1 gives
// Waiting.
IdleReason DecideIdleReason(const IdleFacts& facts) {
  if (!facts.idle) return IdleReason::None;
  if (facts.need_depleted) return IdleReason::NeedTooLow;
  if (!facts.any_work_enabled) return IdleReason::NoWorkEnabled;
  if (facts.carries_goods && !facts.storage_available) return IdleReason::NoStorage;
  if (facts.targets_in_reach == 0) return IdleReason::NoTargetInReach;
  if (facts.targets_reachable == 0) return IdleReason::NoPath;
  return IdleReason::Waiting;
}

IdleFacts GetIdleFacts(Colonist& colonist) {
  IdleFacts facts;
  facts.idle = colonist.IsActive() && colonist.IsIdle();
  // The remaining facts keep their defaults, which DecideIdleReason does not read for a colonist
  // that is not idle.
  if (!facts.idle) return facts;
  if (const ColonistAttribute* needs = colonist.GetAttributes())
    for (const std::shared_ptr<AttributeData>& need : needs->attributes)
      if (need && needs->HasAttribute(need->type) && needs->IsDepleted(need->type)) {
        facts.need_depleted = true;
        facts.need_title = need->title;
        break;
      }
  const glm::vec3 pos = colonist.transform().position();
  if (const Inventory* inventory = colonist.GetInventory()) facts.carries_goods = !inventory->IsEmpty();
  // Searched only when goods are carried. Otherwise storage_available stays false without meaning
  // that there is none, so read it together with carries_goods.
  if (facts.carries_goods) facts.storage_available = Storage::GetNearestActive(pos, StorageRange()) != nullptr;
  const std::shared_ptr<SaveColonistData> record = colonist.SData();
  const ColonistManager* manager = ColonistManager::Get();
  // A copy: CanDoWork is asked of live works, and a content reload must not pull the list away.
  const std::vector<std::shared_ptr<WorkBasic>> works = WorkBasic::GetAll();
  for (const std::shared_ptr<WorkBasic>& work : works) {
    // Without a saved record there are no switches to ask, and each work counts as enabled.
    if (!work || (record && !record->IsActionEnabled(work->id))) continue;
    facts.any_work_enabled = true;
    // The work still counts as enabled, but with no manager there are no targets to count, so the
    // reason can become NoTargetInReach.
    if (!manager) continue;
    for (Interactable* target : manager->GetLastTargets(work.get())) {
      const glm::vec3 at = target->transform().position();
      // The range is a straight-line distance and its limit is excluded: with a range of 10, a
      // target at 9.9 passes and one at 10 does not. The path test comes last, so it runs only for
      // targets that passed both checks.
      if (!(glm::distance(pos, at) < work->range) || !colonist.CanDoWork(work.get(), target)) continue;
      // Counts pairs of work and target: a target listed for two works adds 2. The decision only
      // compares the counts with 0.
      ++facts.targets_in_reach;
      if (IsWalkable(colonist, at)) ++facts.targets_reachable;
    }
  }
  return facts;
}

IdleReason GetIdleReason(Colonist& colonist) { return DecideIdleReason(GetIdleFacts(colonist)); }

std::string IdleReasonText(IdleReason reason, const IdleFacts& facts) {
  switch (reason) {
    case IdleReason::None: return "";
    case IdleReason::NeedTooLow: return facts.need_title.empty() ? "A need is too low" : facts.need_title + " too low";
    case IdleReason::NoWorkEnabled: return "No work enabled";
    case IdleReason::NoStorage: return "No storage for its goods";
    case IdleReason::NoTargetInReach: return "No work target in reach";
    case IdleReason::NoPath: return "No path to its work";
    case IdleReason::Waiting: return "Waiting for work";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::string GetIdleReasonText(Colonist& colonist) {
  const IdleFacts facts = GetIdleFacts(colonist);
  return IdleReasonText(DecideIdleReason(facts), facts);
}

}  // namespace Quarrow
