/*
 * Forwards each question about the colony to a function held by the current world's set, and gives
 * an empty colony's answer when there is no world or that function is unset. Static initialisers
 * queue fills through AddDefault, and the constructor replays the queue over each new set, so a
 * fill added later does not reach a set already made. The current world is looked up on every
 * call.
 */
#include "colony/content/ColonyQueries.h"

#include <algorithm>

#include "colony/content/CraftCostData.h"
#include "colony/content/IntMath.h"
#include "engine/core/World.h"

namespace Quarrow {

namespace {

// A function-local static is built on first use, so static initialisers in other source files can
// add fills whatever order the files are initialised in.
std::vector<std::function<void(ColonyQueries&)>>& Defaults() {
  static std::vector<std::function<void(ColonyQueries&)>> fills;
  return fills;
}

const ColonyQueries* Current() {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? &ColonyQueries::Of(*world) : nullptr;
}

}  // namespace

ColonyQueries::ColonyQueries() {
  // Fills run in the order they were added, so when two set the same part the later one wins.
  for (const auto& fill : Defaults()) fill(*this);
}

ColonyQueries& ColonyQueries::Of(engine::World& world) { return world.Resource<ColonyQueries>(); }

bool ColonyQueries::AddDefault(std::function<void(ColonyQueries&)> fill) {
  Defaults().push_back(std::move(fill));
  return true;
}

bool ColonyQueries::HasItem(const ItemData& item, int quantity) {
  const ColonyQueries* q = Current();
  return q && q->has_item ? q->has_item(item, quantity) : quantity <= 0;
}

bool ColonyQueries::HasItemGroup(const GroupData& group, int quantity) {
  const ColonyQueries* q = Current();
  return q && q->has_item_group ? q->has_item_group(group, quantity) : quantity <= 0;
}

bool ColonyQueries::HasCost(const CraftCostData& cost, int multiply) {
  const ColonyQueries* q = Current();
  if (q && q->has_cost) return q->has_cost(cost, multiply);
  bool has = true;
  // Every entry is asked, even after a miss.
  for (const auto& [item, quantity] : cost.items) has = HasItem(*item, MulClamped(multiply, quantity)) && has;
  for (const auto& [group, quantity] : cost.fillers) has = HasItemGroup(*group, MulClamped(multiply, quantity)) && has;
  return has;
}

CostPlan ColonyQueries::PlanCost(const CraftCostData& cost, int multiply) {
  const ColonyQueries* q = Current();
  if (q && q->plan_cost) return q->plan_cost(cost, multiply);
  CostPlan plan;
  // An entry is missing whole or not at all: needing 6 and failing the check records 6, even with
  // 4 in stock. On this path plan.take stays empty.
  auto mark = [&plan](std::vector<int64_t>& missing, bool has, int need) {
    missing.push_back(has ? 0 : std::max(need, 0));
    plan.complete = plan.complete && has;
  };
  for (const auto& [item, quantity] : cost.items) {
    const int need = MulClamped(multiply, quantity);
    mark(plan.items_missing, item && HasItem(*item, need), need);
  }
  for (const auto& [group, quantity] : cost.fillers) {
    const int need = MulClamped(multiply, quantity);
    mark(plan.fillers_missing, group && HasItemGroup(*group, need), need);
  }
  return plan;
}

int ColonyQueries::CountBuildings(const ConstructionData& kind) {
  const ColonyQueries* q = Current();
  return q && q->count_buildings ? q->count_buildings(kind) : 0;
}

std::optional<bool> ColonyQueries::TechCompleted(const CraftData& data) {
  // Without a world or a filled part this gives nullopt, the same result as for data that is not a
  // technology.
  const ColonyQueries* q = Current();
  return q && q->tech_completed ? q->tech_completed(data) : std::nullopt;
}

std::vector<std::string> ColonyQueries::LivingNames() {
  const ColonyQueries* q = Current();
  return q && q->living_names ? q->living_names() : std::vector<std::string>{};
}

bool ColonyQueries::IsNameWorn(const std::string& name) {
  const ColonyQueries* q = Current();
  if (q && q->name_worn) return q->name_worn(name);
  const std::vector<std::string> names = LivingNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace Quarrow
