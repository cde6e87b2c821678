// The colony's headless run options:
//   --hours H     run H game hours at a fixed step instead of --frames (a progress line on stderr
//                 for runs longer than a few seconds)
//   --speed M     TheGame's speed multiplier during those hours (default 1)
//   --report FILE after the run, the JSON report (colony/sim/ColonyReport.h)
//   --seed N      seed the game's random numbers before the scene loads
//   --load NAME   continue save NAME: it is read before the scene loads
//   --place K,... after the scene's first frame, place buildings of these kinds on their next free
//                 slots, as a player would (the colonists then build them)
// "--save NAME" (colony/core/SaveCommands.cpp) saves at the end.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "colony/buildings/BuildingManager.h"
#include "colony/core/TheGame.h"
#include "colony/content/ConstructionData.h"
#include "colony/core/UniqueID.h"
#include "colony/sim/ColonyReport.h"
#include "colony/sim/ColonyRun.h"
#include "colony/state/SaveData.h"
#include "colony/state/SaveSystem.h"
#include "engine/app/Commands.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"

namespace Quarrow {
namespace {

// What the run leaves for the report, which is written after it.
struct LastRun {
  ColonyRunResult result;
};

bool ParseFloat(const std::string& text, float& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used, so "2x" fails. from_chars also accepts "inf" and "nan", which
  // isfinite turns away.
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseSeed(const std::string& text, uint64_t& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  // Reading into an unsigned type refuses "-1", and a number beyond 64 bits fails with a range
  // error.
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Returns the exit code for bad usage, so a check can print and return in one statement.
int Usage(const std::string& message) {
  std::fprintf(stderr, "quarrow: %s\n", message.c_str());
  return 2;
}

// Read before the run so a bad value fails before any frame.
int ReadSpeed(const engine::RunOptions& options, float& speed) {
  speed = 1;
  auto it = options.extra.find("--speed");
  if (it == options.extra.end()) return 0;
  // ParseFloat has already written the number when the range test fails, so a caller may use
  // `speed` only after a return of 0.
  if (!ParseFloat(it->second, speed) || speed < 0.01f || speed > 1000)
    return Usage("--speed needs a multiplier from 0.01 to 1000");
  return 0;
}

// Only checks: the numbers are dropped and RunHours parses them again. It covers --speed too, so
// both are known to be good before the first frame.
int CheckHours(const engine::RunOptions& options) {
  float hours = 0, speed = 1;
  if (!ParseFloat(options.extra.at("--hours"), hours) || hours <= 0 || hours > 24 * 365)
    return Usage("--hours needs a number of game hours (above 0, at most a year)");
  return ReadSpeed(options, speed);
}

int RunHours(engine::World& world, const engine::RunOptions& options) {
  ColonyRunSettings settings;
  ParseFloat(options.extra.at("--hours"), settings.hours);
  ReadSpeed(options, settings.speed);
  settings.dt = options.dt;
  settings.progress = [](const ColonyRunResult& so_far) {
    const SaveData* state = SaveData::Get();
    std::fprintf(stderr, "quarrow: day %d %05.2f h, %.1f of %.1f game hours, %d frames, %.0f s\n",
                 state ? state->day : 0, state ? state->day_time : 0.0f, so_far.hours_run, so_far.hours,
                 so_far.frames, so_far.wall_seconds);
  };
  ColonyRunResult result = RunColonyHours(world, settings);
  if (!result.ran) {
    std::fprintf(stderr, "quarrow: --hours needs a colony scene (with TheGame); \"%s\" is not one\n",
                 world.activeSceneName().c_str());
    return 1;
  }
  const bool reached = result.reached;
  if (!reached && !TheGame::Get())
    std::fprintf(stderr, "quarrow: the colony scene was left; %.2f of %.2f game hours ran\n", result.hours_run,
                 result.hours);
  else if (!reached)
    std::fprintf(stderr, "quarrow: the colony's clock stood still; %.2f of %.2f game hours ran\n",
                 result.hours_run, result.hours);
  world.Resource<LastRun>().result = std::move(result);
  // Hours that never ran are a failed run, whatever else it did: no report, no save.
  return reached ? 0 : 1;
}

int WriteReport(engine::World& world, const engine::RunOptions& options) {
  ColonyReportInfo info;
  info.scene = world.activeSceneName();
  auto seed = options.extra.find("--seed");
  // Without --seed the parse is skipped and info.seed stays 0, which the report shows as null
  // because `seeded` is false.
  info.seeded = seed != options.extra.end() && ParseSeed(seed->second, info.seed);
  ReadSpeed(options, info.speed);
  info.dt = options.dt;
  const engine::Json report = MakeColonyReport(world, world.Resource<LastRun>().result, info);
  const std::string& path = options.extra.at("--report");
  if (!engine::WriteFileAtomic(path, report.dump(2) + "\n")) {
    std::fprintf(stderr, "quarrow: could not write the report %s\n", path.c_str());
    return 1;
  }
  return 0;
}

// Runs before the frames, so an empty name fails at once and not after a long run.
int CheckReport(engine::World&, const engine::RunOptions& options) {
  return options.extra.at("--report").empty() ? Usage("--report needs a file name") : 0;
}

int Seed(const engine::RunOptions& options) {
  uint64_t seed = 0;
  if (!ParseSeed(options.extra.at("--seed"), seed)) return Usage("--seed needs a whole number from 0");
  engine::Random::Seed(seed);
  // Ids come from their own generator: seeded too, apart from the other draws.
  UniqueID::SeedIds(seed ^ 0x5DEECE66Dull);
  return 0;
}

int LoadSave(const engine::RunOptions& options) {
  const std::string& name = options.extra.at("--load");
  if (!SaveSystem::IsValidFilename(name))
    return Usage("--load \"" + name + "\" is not a save name: it " + SaveSystem::WhyInvalidFilename(name));
  // A missing file with a previous generation is loaded from that, as a normal start would.
  if (!SaveData::HasSave(name) && !engine::FileExists(SaveSystem::GetBackupPath(name))) {
    std::fprintf(stderr, "quarrow: no save named \"%s\" (no file %s)\n", name.c_str(),
                 SaveSystem::GetPath(name).c_str());
    return 1;
  }
  SaveData::Unload();
  if (!SaveData::Load(name)) {
    std::fprintf(stderr, "quarrow: save \"%s\" could not be read: %s\n", name.c_str(),
                 SaveSystem::LastLoadProblem().c_str());
    return 1;
  }
  const std::string& scene = SaveData::Get()->current_scene;
  if (!scene.empty() && options.scene != scene) {
    std::fprintf(stderr, "quarrow: save \"%s\" is of scene \"%s\"; run it with --scene %s\n", name.c_str(),
                 scene.c_str(), scene.c_str());
    SaveData::Unload();
    return 2;
  }
  return 0;
}

// Takes a frame of its own before the run. Once that frame has set up TheGame, RunColonyHours
// finds it and skips its own starting step.
int PlaceBuildings(engine::World& world, const engine::RunOptions& options) {
  // The scene start (the colony's stock, the slots taken) is its first frame.
  world.Step(options.dt);
  BuildingManager* manager = BuildingManager::Get();
  if (!manager) return Usage("--place needs a scene with building slots");
  const std::string& list = options.extra.at("--place");
  size_t start = 0;
  while (start <= list.size()) {
    // For "a,b" the first pass cuts "a" and sets start to 2. The second finds no comma, takes the
    // end at 3, cuts "b" and sets start to 4, which ends the loop. A trailing comma yields one
    // more, empty kind, looked up like the others.
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string kind = list.substr(start, comma - start);
    start = comma + 1;
    std::shared_ptr<ConstructionData> data = ConstructionData::Get(kind);
    // An unknown kind stops the run, though kinds earlier in the list may have been placed by
    // then. A kind that cannot be placed only prints a line, and the list goes on.
    if (!data) return Usage("--place: no building kind \"" + kind + "\"");
    if (!manager->PlaceBuilding(data))
      std::fprintf(stderr, "quarrow: --place: no free slot, or not yet allowed or affordable, for \"%s\"\n",
                   kind.c_str());
  }
  return 0;
}

// Fills in the texts only; the caller sets the callbacks for the stages its option takes part in.
engine::RunHook Hook(std::string option, std::string usage) {
  engine::RunHook hook;
  hook.option = std::move(option);
  hook.usage = std::move(usage);
  return hook;
}

// The lambda runs during static initialisation, so the options are registered without a call from
// elsewhere; the constant exists to hold its result.
const bool registered = [] {
  engine::RunHook hours =
      Hook("--hours", "--hours H [--speed M]   run H game hours of a colony scene (no --frames needed)");
  hours.before_run = [](engine::World&, const engine::RunOptions& options) { return CheckHours(options); };
  // This option alone supplies run_frames, so it drives the frames itself; the others act before
  // the load, before the run or after it.
  hours.run_frames = RunHours;
  engine::RegisterRunHook(hours);
  engine::RunHook speed =
      Hook("--speed", "--speed M   the colony's speed multiplier during --hours (default 1)");
  speed.before_run = [](engine::World&, const engine::RunOptions& options) {
    float value = 1;
    // A bad multiplier is reported first; a good one without --hours is refused too, since only
    // RunHours applies the speed.
    if (int code = ReadSpeed(options, value)) return code;
    return options.extra.count("--hours") ? 0 : Usage("--speed goes with --hours");
  };
  engine::RegisterRunHook(speed);
  engine::RunHook report = Hook("--report", "--report FILE   after a colony run, its JSON report");
  report.before_run = CheckReport;
  report.after_run = WriteReport;
  engine::RegisterRunHook(report);
  engine::RunHook seed = Hook("--seed", "--seed N   seed the game's random numbers (same seed, same run)");
  seed.before_load = Seed;
  engine::RegisterRunHook(seed);
  engine::RunHook place =
      Hook("--place", "--place KIND,...   after the first frame, place buildings on their slots");
  place.before_run = PlaceBuildings;
  engine::RegisterRunHook(place);
  engine::RunHook load = Hook("--load", "--load NAME   continue the colony save NAME");
  // Set as before_load, so the save is in memory by the time the scene loads.
  load.before_load = LoadSave;
  engine::RegisterRunHook(load);
  return true;
}();

}  // namespace
}  // namespace Quarrow
