#pragma once
// The JSON report of a headless colony run: the clock, the colonists with their needs and works,
// the global stock, the buildings by state, the works, the frames and their wall times, and a hash
// of the world state. Everything but the wall times depends only on the content, the seed and the run,
// so two runs alike give the same report bar those. Kinds that know more add sections of their own.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Reflection.h"

namespace engine {
class World;
}

namespace Quarrow {

struct ColonyRunResult;

struct ColonyReportInfo {
  std::string scene;
  bool seeded = false;
  uint64_t seed = 0;
  float speed = 1;
  float dt = 1.0f / 60.0f;
};

// Brings the world state up to date (every colony object's save step, as a save does) and hashes
// it, leaving out what a run cannot repeat: the save name, the version and the time of the last
// save. Hex text of a 64-bit FNV-1a.
std::string WorldStateHash();

engine::Json MakeColonyReport(engine::World& world, const ColonyRunResult& run, const ColonyReportInfo& info);

// From a static initialiser: a section of the report under `key`, filled from the live world
// after the colony's own sections (a section of that name replaces the colony's own).
bool AddColonyReportSection(const std::string& key, std::function<engine::Json(engine::World& world)> fill);

}  // namespace Quarrow
