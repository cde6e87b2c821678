#include "colony/sim/ColonyReport.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "colony/buildings/Construction.h"
#include "colony/characters/Colonist.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/ConstructionData.h"
#include "colony/content/WorkBasic.h"
#include "colony/core/TheGame.h"
#include "colony/sim/ColonyRun.h"
#include "colony/state/InventoryData.h"
#include "colony/state/SaveColonistData.h"
#include "colony/state/SaveData.h"
#include "colony/state/SaveDataJson.h"
#include "engine/core/World.h"

namespace Quarrow {
namespace {

using Sections = std::vector<std::pair<std::string, std::function<engine::Json(engine::World&)>>>;
// A function-local static is built on first use, so static initialisers in other source files can
// add sections whatever order they run in.
Sections& ExtraSections() {
  static Sections sections;
  return sections;
}

// Fractions of an hour and need values to a fixed number of places, so that a report reads the
// same wherever it was written.
double Round(double value, double places = 1000.0) {
  // Beyond a whole number's range (NaN, infinity) the value is shown as it is: null for NaN.
  if (!(std::fabs(value * places) < 9e18)) return value;
  return static_cast<double>(static_cast<long long>(value * places + (value < 0 ? -0.5 : 0.5))) / places;
}

// The live colonists, in creation order, with their needs as their records hold them. Idle is the
// idle button's reading (active, no order, not walking): a colonist between a store and its next
// work is not idle.
engine::Json Colonists(const SaveData& state) {
  engine::Json list = engine::Json::array();
  int alive = 0;
  int idle = 0;
  for (Colonist* colonist : Colonist::colonist_list) {
    const bool living = !colonist->IsDead();
    alive += living ? 1 : 0;
    const bool standing = colonist->IsActive() && colonist->IsIdle();
    idle += standing ? 1 : 0;
    engine::Json needs = engine::Json::object();
    if (std::shared_ptr<SaveColonistData> record = state.colonists.GetOr(colonist->UID(), nullptr))
      for (const auto& [type, value] : record->attributes) needs[AttributeTypeName(type)] = Round(value);
    const std::shared_ptr<ActionBasic> action = colonist->GetAction();
    list.push_back(
        {{"uid", colonist->UID()},
         {"kind", colonist->data ? colonist->data->id : std::string()},
         {"name", colonist->GetName()},
         {"alive", living},
         {"idle", standing},
         {"work", colonist->GetWork() ? engine::Json(colonist->GetWork()->id) : engine::Json(nullptr)},
         {"action", action ? engine::Json(action->id) : engine::Json(nullptr)},
         {"needs", needs}});
  }
  return {{"alive", alive}, {"idle", idle}, {"list", list}};
}

// Colonists at each work, by work id, and those with none.
engine::Json Works() {
  std::map<std::string, int> works;
  for (Colonist* colonist : Colonist::colonist_list)
    if (!colonist->IsDead()) ++works[colonist->GetWork() ? colonist->GetWork()->id : std::string("none")];
  engine::Json out = engine::Json::object();
  for (const auto& [work, count] : works) out[work] = count;
  return out;
}

engine::Json Buildings() {
  std::map<std::string, std::map<std::string, int>> by_kind;
  std::map<std::string, int> by_state;
  for (Construction* c : Construction::GetAll()) {
    // Build mode is tested first, so a building still being placed counts as "placing" whatever
    // IsCompleted says.
    const std::string state = c->IsBuildMode() ? "placing" : c->IsCompleted() ? "completed" : "constructing";
    ++by_state[state];
    ++by_kind[c->data ? c->data->id : std::string("?")][state];
  }
  engine::Json kinds = engine::Json::object();
  for (const auto& [kind, states] : by_kind) kinds[kind] = states;
  engine::Json states = engine::Json::object();
  // Indexing by_state makes a 0 for a state no building has, so all three keys are present: two
  // completed and one placing give 2, 0, 1. The counts by kind hold only states that occur.
  for (const char* s : {"completed", "constructing", "placing"}) states[s] = by_state[s];
  return {{"by_state", states}, {"by_kind", kinds}};
}

engine::Json GlobalStock(SaveData& state) {
  engine::Json out = engine::Json::object();
  std::shared_ptr<InventoryData> global = state.GetGlobalInventory();
  if (!global) return out;
  std::map<std::string, int> sorted;
  // Zero quantities are dropped, so an item used up reads like one never held. The map sorts the
  // rest by id, whatever order the inventory keeps.
  for (const auto& [item, quantity] : global->items)
    if (quantity != 0) sorted[item] = quantity;
  for (const auto& [item, quantity] : sorted) out[item] = quantity;
  return out;
}

engine::Json Research(const SaveData& state) {
  engine::Json running = engine::Json::object();
  for (const auto& [tech, hours] : state.tech_progress) running[tech] = Round(hours);
  engine::Json done = engine::Json::array();
  for (const auto& [tech, level] : state.tech_completed)
    if (level > 0) done.push_back(tech);
  return {{"completed", done}, {"running", running}};
}

}  // namespace

std::string WorldStateHash() {
  SaveData* state = SaveData::Get();
  if (!state) return "";
  // As a save does: only once the objects hold their saved state.
  if (TheGame* game = TheGame::Get(); game && game->inited) game->beforeSave.Invoke(state->filename);
  engine::Json json = SaveDataToJson(*state);
  for (const char* volatile_key : {"filename", "version", "last_save"}) json.erase(volatile_key);
  const std::string text = json.dump();
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

engine::Json MakeColonyReport(engine::World& world, const ColonyRunResult& run, const ColonyReportInfo& info) {
  // First: the save step it runs brings the world state up to date for the sections too.
  const std::string hash = WorldStateHash();
  engine::Json report = engine::Json::object();
  report["scene"] = info.scene;
  // null tells an unseeded run from one seeded with 0.
  report["seed"] = info.seeded ? engine::Json(info.seed) : engine::Json(nullptr);
  report["hours"] = run.hours;
  report["hours_run"] = Round(run.hours_run);
  report["reached"] = run.reached;
  report["speed"] = info.speed;
  SaveData* state = SaveData::Get();
  if (state) {
    report["day"] = state->day;
    report["day_time"] = Round(state->day_time);
    report["colonists"] = Colonists(*state);
    report["inventory"] = GlobalStock(*state);
    report["research"] = Research(*state);
  }
  report["buildings"] = Buildings();
  report["works"] = Works();
  // Keys set above can be replaced here, and of two sections with one key the later registered
  // wins. The frame figures, wall time and hash are written afterwards, so a section cannot
  // replace those.
  for (const auto& [key, fill] : ExtraSections()) report[key] = fill(world);
  report["frames"] = run.frames;
  report["frame_ms"] = {{"median", Round(run.FrameQuantileMs(0.5))},
                        {"p99", Round(run.FrameQuantileMs(0.99))},
                        {"max", Round(run.FrameQuantileMs(1.0))}};
  report["wall_seconds"] = Round(run.wall_seconds);
  report["world_hash"] = hash;
  return report;
}

bool AddColonyReportSection(const std::string& key, std::function<engine::Json(engine::World& world)> fill) {
  ExtraSections().emplace_back(key, std::move(fill));
  // The value lets a call initialise a static constant, which is how it can run before main.
  return true;
}

}  // namespace Quarrow
