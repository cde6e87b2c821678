// One simulated game hour of a colony at normal speed, a 60th of a second a frame (1,500 frames):
// "NewBunker" as a new game finds it, and "ScaleColony" (written by `quarrow tools
// make-scale-colony 200 5000`). Loading the scene and baking its navigation mesh are left out.
// The wall time of every frame is kept: the counters "frame_median_ms" and "frame_p99_ms" are
// what a player would feel, "frames" how many ran; the benchmark's own time is the whole hour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "colony/core/TheData.h"
#include "colony/sim/ColonyRun.h"
#include "colony/sim/ScaleColony.h"
#include "colony/state/SaveData.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace {

using namespace Quarrow;

void UsePrivateDataFolder() {
  if (std::getenv("QUARROW_DATA_DIR")) return;
  char pattern[] = "/tmp/quarrow-bench-XXXXXX";
  if (const char* dir = mkdtemp(pattern)) setenv("QUARROW_DATA_DIR", dir, 1);
}

// Without the view: the camera and the sun switched off after the scene start, so the headless
// render frame (built every frame, as a window would draw it) is left out and the simulation
// alone is timed.
void RunHour(benchmark::State& state, const std::string& scene, bool view = true) {
  UsePrivateDataFolder();
  engine::Log::SetConsoleEnabled(false);
  ColonyRunResult last;
  for (auto _ : state) {
    state.PauseTiming();
    SaveData::Unload();
    engine::Random::Seed(1);
    auto world = std::make_unique<engine::World>();
    world->SetHeadless(true);
    if (!world->LoadSceneNow(scene)) {
      state.SkipWithError(("no scene " + scene).c_str());
      break;
    }
    world->Step(1.0f / 60.0f);  // the scene start
    if (!view)
      for (const char* name : {"Main Camera", "Sun"})
        if (engine::GameObject* object = world->Find(name)) object->SetActive(false);
    state.ResumeTiming();
    ColonyRunSettings settings;
    settings.hours = 1;
    last = RunColonyHours(*world, settings);
    state.PauseTiming();
    world.reset();
    TheData::ClearRegistries();
    state.ResumeTiming();
  }
  engine::Log::SetConsoleEnabled(true);
  state.counters["frames"] = last.frames;
  state.counters["frame_median_ms"] = last.FrameQuantileMs(0.5);
  state.counters["frame_p99_ms"] = last.FrameQuantileMs(0.99);
  state.counters["frame_max_ms"] = last.FrameQuantileMs(1.0);
  // The same for an hour or a year of frames.
  state.counters["frame_times_bytes"] = static_cast<double>(sizeof(last.frame_ms));
}

void BM_ColonyNewBunkerHour(benchmark::State& state) { RunHour(state, "NewBunker"); }
void BM_ColonyScaleColonyHour(benchmark::State& state) { RunHour(state, "ScaleColony"); }
void BM_ColonyScaleColonyHourNoView(benchmark::State& state) { RunHour(state, "ScaleColony", false); }

// How the hour's cost grows with colonists: scale colonies of 50, 100 and 200 colonists among the
// same 5,000 resources, written for the run into a content folder that lends every other folder
// of the packaged one.
void BM_ColonyScaleGrowthHour(benchmark::State& state) {
  namespace fs = std::filesystem;
  const int colonists = int(state.range(0));
  const std::string packaged = engine::Content::Root();
  char pattern[] = "/tmp/quarrow-bench-content-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root(dir);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(packaged, ec))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename(), ec);
  fs::create_directory(root / "scenes", ec);
  for (const auto& entry : fs::directory_iterator(fs::path(packaged) / "scenes", ec))
    fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename(), ec);
  ScaleColonySize size;
  size.colonists = colonists;
  size.resources = 5000;
  size.scene = "ScaleGrowth" + std::to_string(colonists);
  const ScaleColonyScene scene = MakeScaleColony(size);
  std::ofstream(root / "scenes" / (size.scene + ".json")) << scene.json.dump(1) << "\n";
  engine::Content::SetRoot(root.string());
  RunHour(state, size.scene);
  engine::Content::SetRoot(packaged);
  fs::remove_all(root, ec);
  state.counters["colonists"] = scene.colonists_placed;
}

BENCHMARK(BM_ColonyNewBunkerHour)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ColonyScaleColonyHour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColonyScaleColonyHourNoView)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColonyScaleGrowthHour)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
