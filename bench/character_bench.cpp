// Characters walking a colony-sized navigation mesh (200 x 200 units of floor, 300 obstacles, an
// island off its edge): one frame of 200 and of 1,000 walkers with their ground and obstacle probes,
// a frame in which all of them ask for a new path at once (with the path queue's budget, and
// without it), and a path request to the island.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "colony/characters/Character.h"
#include "colony/characters/CharacterPathfind.h"
#include "colony/core/NavMeshTool.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Random.h"

namespace {

constexpr float kFrame = 1.0f / 30;

struct Walkers {
  std::unique_ptr<engine::World> world;
  std::vector<glm::vec3> points;  // on the main mesh
  glm::vec3 island{0.0f};
  std::vector<Quarrow::Character*> crowd;
  engine::RandomGenerator rng{7};

  glm::vec3 Somewhere() { return points[static_cast<size_t>(rng.Range(0, static_cast<int>(points.size())))]; }
};

std::unique_ptr<Walkers> MakeWalkers(int count) {
  engine::Log::SetConsoleEnabled(false);
  Quarrow::SaveData::NewGame("bench");
  auto w = std::make_unique<Walkers>();
  w->world = std::make_unique<engine::World>();
  w->world->MakeCurrent();
  w->world->CreateObject("TheGame")->AddComponent<Quarrow::TheGame>();  // as every colony scene has it
  auto box = [&](const glm::vec3& position, const glm::vec3& size, int layer, float yaw) {
    engine::GameObject* o = w->world->CreateObject("Static");
    o->SetStatic(true);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(glm::vec3(0, yaw, 0));
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
  };
  box(glm::vec3(0, -0.5f, 0), glm::vec3(200, 1, 200), engine::kFloorLayer, 0);
  box(glm::vec3(130, -0.5f, 0), glm::vec3(20, 1, 20), engine::kFloorLayer, 0);  // the island
  engine::RandomGenerator layout(11);
  for (int i = 0; i < 300; ++i)
    box(glm::vec3(layout.Range(-95.0f, 95.0f), 1, layout.Range(-95.0f, 95.0f)),
        glm::vec3(layout.Range(1.0f, 6.0f), 2, layout.Range(1.0f, 6.0f)), engine::kDefaultLayer,
        layout.Range(0.0f, 90.0f));
  engine::Navigation::Bake();
  engine::NavHit hit;
  while (w->points.size() < 1024) {
    const glm::vec3 p(w->rng.Range(-95.0f, 95.0f), 0, w->rng.Range(-95.0f, 95.0f));
    if (engine::Navigation::SamplePosition(p, 2, engine::kAllNavAreas, hit)) w->points.push_back(hit.position);
  }
  engine::Navigation::SamplePosition(glm::vec3(130, 0, 0), 2, engine::kAllNavAreas, hit);
  w->island = hit.position;

  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = w->world->CreateObject("Walker " + std::to_string(i));
    o->SetActive(false);
    o->transform().SetPosition(w->Somewhere());
    o->AddComponent<Quarrow::UniqueID>()->uid = "walker_" + std::to_string(i);
    auto* character = o->AddComponent<Quarrow::Character>();
    character->ground_layer = engine::MaskOf(engine::kFloorLayer);
    o->AddComponent<Quarrow::CharacterPathfind>();
    o->SetActive(true);
    w->crowd.push_back(character);
  }
  w->world->Step(kFrame);
  for (Quarrow::Character* c : w->crowd) c->OrderMoveTo(w->Somewhere());
  // Let the queue answer everyone and the crowd get going.
  for (int i = 0; i < 30; ++i) w->world->Step(kFrame);
  return w;
}

// Walkers that arrived get a new destination between timed frames, so every frame is a walking one.
void KeepWalking(Walkers& w) {
  for (Quarrow::Character* c : w.crowd)
    if (c->IsIdle()) c->OrderMoveTo(w.Somewhere());
}

void BM_CharacterWalkFrame(benchmark::State& state) {
  auto w = MakeWalkers(static_cast<int>(state.range(0)));
  int frames = 0;
  for (auto _ : state) {
    w->world->Step(kFrame);
    if (++frames % 10 == 0) {
      state.PauseTiming();
      KeepWalking(*w);
      w->world->Step(kFrame);
      state.ResumeTiming();
    }
  }
  int walking = 0;
  for (Quarrow::Character* c : w->crowd) walking += c->IsReallyMoving() ? 1 : 0;
  state.counters["walking"] = walking;
  state.counters["per_character_us"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(w->crowd.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Quarrow::NavMeshTool::ClearQueue();
}
BENCHMARK(BM_CharacterWalkFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every walker is sent somewhere new, then one frame runs: the frame's cost with the queue's
// budget (`budget` 0 means none).
void RepathFrame(benchmark::State& state, int budget) {
  auto w = MakeWalkers(static_cast<int>(state.range(0)));
  const int old_budget = Quarrow::NavMeshTool::budget_per_frame;
  Quarrow::NavMeshTool::budget_per_frame = budget;
  size_t queued = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // What the previous round left waiting is answered first, untimed.
    while (Quarrow::NavMeshTool::CountQueued() > 0) w->world->Step(kFrame);
    std::vector<glm::vec3> targets;
    for (size_t i = 0; i < w->crowd.size(); ++i) targets.push_back(w->Somewhere());
    state.ResumeTiming();
    for (size_t i = 0; i < w->crowd.size(); ++i) w->crowd[i]->OrderMoveTo(targets[i]);
    w->world->Step(kFrame);
    queued = Quarrow::NavMeshTool::CountQueued();
  }
  state.counters["left_queued"] = static_cast<double>(queued);
  Quarrow::NavMeshTool::budget_per_frame = old_budget;
  Quarrow::NavMeshTool::ClearQueue();
}
void BM_CharacterRepathFrame(benchmark::State& state) { RepathFrame(state, Quarrow::NavMeshTool::budget_per_frame); }
void BM_CharacterRepathFrameUnbudgeted(benchmark::State& state) { RepathFrame(state, 0); }
BENCHMARK(BM_CharacterRepathFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharacterRepathFrameUnbudgeted)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// One request through the path queue to the island no walk reaches, and one on the main mesh.
void BM_CharacterPathRequest(benchmark::State& state) {
  static std::unique_ptr<Walkers> w = MakeWalkers(0);
  w->world->MakeCurrent();
  const bool to_island = state.range(0) != 0;
  const int old_budget = Quarrow::NavMeshTool::budget_per_frame;
  Quarrow::NavMeshTool::budget_per_frame = 0;
  size_t i = 0, succeeded = 0;
  for (auto _ : state) {
    const glm::vec3& from = w->points[i % w->points.size()];
    const glm::vec3& to = to_island ? w->island : w->points[(i * 7 + 3) % w->points.size()];
    Quarrow::NavMeshTool::CalculatePath(from, to, 1, 2, [&](const Quarrow::NavMeshToolPath& p) {
      succeeded += p.success ? 1 : 0;
    });
    ++i;
  }
  state.counters["succeeded"] = static_cast<double>(succeeded) / static_cast<double>(i);
  Quarrow::NavMeshTool::budget_per_frame = old_budget;
}
BENCHMARK(BM_CharacterPathRequest)->ArgName("island")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
