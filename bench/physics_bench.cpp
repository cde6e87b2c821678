// Ray casts against a colony-sized scene of 5,000 colliders (boxes and spheres over 200 x 200 units
// of floor): the ground ray the colony casts for every character, and level rays across the scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"

namespace {

struct RayScene {
  std::unique_ptr<engine::World> world;
  std::vector<glm::vec3> origins;
  std::vector<glm::vec3> directions;
};

// `moving` makes the colliders non-static, so every query also checks them for moves.
std::unique_ptr<RayScene> MakeScene(bool moving, bool level_rays) {
  engine::Log::SetConsoleEnabled(false);
  auto scene = std::make_unique<RayScene>();
  scene->world = std::make_unique<engine::World>();
  engine::World& w = *scene->world;
  engine::GameObject* floor = w.CreateObject("Floor");
  floor->SetLayer(engine::kFloorLayer);
  floor->SetStatic(true);
  floor->transform().SetPosition(glm::vec3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->size = glm::vec3(200, 1, 200);
  engine::RandomGenerator rng(7);
  for (int i = 0; i < 4999; ++i) {
    engine::GameObject* o = w.CreateObject("Thing");
    o->SetStatic(!moving);
    o->transform().SetPosition(glm::vec3(rng.Range(-100.0f, 100.0f), rng.Range(0.0f, 2.0f), rng.Range(-100.0f, 100.0f)));
    if (i % 2) o->AddComponent<engine::BoxCollider>()->size = glm::vec3(rng.Range(0.5f, 3.0f));
    else o->AddComponent<engine::SphereCollider>()->radius = rng.Range(0.25f, 1.5f);
  }
  w.Step(0.02f);
  for (int i = 0; i < 1024; ++i) {
    const glm::vec3 p(rng.Range(-100.0f, 100.0f), rng.Range(0.2f, 1.5f), rng.Range(-100.0f, 100.0f));
    if (level_rays) {
      const float angle = rng.Range(0.0f, 6.2831853f);
      scene->origins.push_back(p);
      scene->directions.push_back(glm::vec3(std::cos(angle), 0, std::sin(angle)));
    } else {
      scene->origins.push_back(p + glm::vec3(0, 999, 0));
      scene->directions.push_back(glm::vec3(0, -1, 0));
    }
  }
  return scene;
}

void RaycastGround(benchmark::State& state) {
  auto scene = MakeScene(state.range(0) != 0, false);
  size_t i = 0, hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    hits += engine::Physics::Raycast(scene->origins[i], scene->directions[i], 1998, engine::MaskOf(engine::kFloorLayer),
                                     engine::QueryTriggers::Ignore, hit);
    i = (i + 1) % scene->origins.size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hit_rate"] = double(hits) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(RaycastGround)->ArgName("moving")->Arg(0)->Arg(1);

void RaycastLevel(benchmark::State& state) {
  auto scene = MakeScene(state.range(0) != 0, true);
  size_t i = 0, hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    hits += engine::Physics::Raycast(scene->origins[i], scene->directions[i], 50, engine::kAllLayers,
                                     engine::QueryTriggers::Ignore, hit);
    i = (i + 1) % scene->origins.size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hit_rate"] = double(hits) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(RaycastLevel)->ArgName("moving")->Arg(0)->Arg(1);

void RaycastAllLevel(benchmark::State& state) {
  auto scene = MakeScene(false, true);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::Physics::RaycastAll(scene->origins[i], scene->directions[i], 50));
    i = (i + 1) % scene->origins.size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(RaycastAllLevel);

void OverlapSphereSmall(benchmark::State& state) {
  auto scene = MakeScene(false, true);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::Physics::OverlapSphere(scene->origins[i], 3));
    i = (i + 1) % scene->origins.size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(OverlapSphereSmall);

}  // namespace
