// Ray casts against a colony-sized scene of 5,000 colliders (boxes and spheres over 200 x 200 units
// of floor): the ground ray the colony casts for every character, and level rays across the scene.
// Then whole frames of walking characters that each cast their ground ray, and single queries
// among many moving colliders (and among the same colliders at rest).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"

namespace {

struct RayScene {
  std::unique_ptr<engine::World> world;
  std::vector<glm::vec3> origins;
  std::vector<glm::vec3> directions;
};

// `moving` makes the colliders non-static, so the queries that ask for their layer check them for moves.
std::unique_ptr<RayScene> MakeScene(bool moving, bool level_rays) {
  engine::Log::SetConsoleEnabled(false);
  auto scene = std::make_unique<RayScene>();
  scene->world = std::make_unique<engine::World>();
  engine::World& w = *scene->world;
  engine::GameObject* floor = w.CreateObject("Floor");
  floor->SetLayer(engine::kFloorLayer);
  floor->SetStatic(true);
  floor->transform().SetPosition(glm::vec3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(200, 1, 200));
  engine::RandomGenerator rng(7);
  for (int i = 0; i < 4999; ++i) {
    engine::GameObject* o = w.CreateObject("Thing");
    o->SetStatic(!moving);
    o->transform().SetPosition(glm::vec3(rng.Range(-100.0f, 100.0f), rng.Range(0.0f, 2.0f), rng.Range(-100.0f, 100.0f)));
    if (i % 2) o->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(rng.Range(0.5f, 3.0f)));
    else o->AddComponent<engine::SphereCollider>()->SetRadius(rng.Range(0.25f, 1.5f));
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

// ---------------------------------------------------------------- queries among moving colliders

// A character of the colony as far as physics sees it: a capsule that walks a circle and, when
// `ground_ray`, keeps to the floor with the same ground ray the colony casts each frame.
class Walker : public engine::Component {
 public:
  bool ground_ray = false;
  glm::vec3 centre{0.0f};
  float phase = 0;
  uint64_t grounded = 0;
  void OnUpdate() override {
    phase += 0.01f;
    glm::vec3 p = centre + glm::vec3(std::cos(phase), 0, std::sin(phase)) * 3.0f;
    if (ground_ray) {
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(p + glm::vec3(0, 50, 0), glm::vec3(0, -1, 0), 100, engine::MaskOf(engine::kFloorLayer),
                                   engine::QueryTriggers::Ignore, hit)) {
        p.y = hit.point.y;
        ++grounded;
      }
    }
    transform().SetPosition(p);
  }
};

std::unique_ptr<engine::World> MakeWalkers(int walkers, bool ground_ray) {
  engine::Log::SetConsoleEnabled(false);
  auto world = std::make_unique<engine::World>();
  engine::GameObject* floor = world->CreateObject("Floor");
  floor->SetLayer(engine::kFloorLayer);
  floor->SetStatic(true);
  floor->transform().SetPosition(glm::vec3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(200, 1, 200));
  engine::RandomGenerator rng(3);
  for (int i = 0; i < walkers; ++i) {
    engine::GameObject* o = world->CreateObject("Walker");
    const glm::vec3 at(rng.Range(-95.0f, 95.0f), 0, rng.Range(-95.0f, 95.0f));
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter(glm::vec3(0, 1, 0));
    capsule->SetRadius(0.4f);
    auto* walker = o->AddComponent<Walker>();
    walker->ground_ray = ground_ray;
    walker->centre = at;
    walker->phase = rng.Range(0.0f, 6.2831853f);
  }
  world->RunFrames(3, 0.02f);
  return world;
}

// One frame (one fixed step) of `walkers` walking characters, with and without their ground rays.
void WalkersFrame(benchmark::State& state) {
  auto world = MakeWalkers(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) world->Step(0.02f);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(WalkersFrame)
    ->ArgNames({"walkers", "ray"})
    ->Args({200, 0})->Args({200, 1})->Args({1000, 0})->Args({1000, 1})->Args({5000, 0})->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

// Queries with `movers` colliders over the floor: non-static ones, every one of them moved since the
// last frame, or (`moving` false) the same ones static. `all_layers` 0: the ground ray (floor only);
// 1: a level ray that may hit any of them.
void QueryAmong(benchmark::State& state, bool moving) {
  engine::Log::SetConsoleEnabled(false);
  const int movers = int(state.range(0));
  const bool all_layers = state.range(1) != 0;
  auto world = std::make_unique<engine::World>();
  engine::GameObject* floor = world->CreateObject("Floor");
  floor->SetLayer(engine::kFloorLayer);
  floor->SetStatic(true);
  floor->transform().SetPosition(glm::vec3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(400, 1, 400));
  engine::RandomGenerator rng(9);
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < movers; ++i) {
    engine::GameObject* o = world->CreateObject("Mover");
    o->SetStatic(!moving);
    o->transform().SetPosition(glm::vec3(rng.Range(-195.0f, 195.0f), 1, rng.Range(-195.0f, 195.0f)));
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    objects.push_back(o);
  }
  world->Step(0.02f);
  for (engine::GameObject* o : objects) o->transform().Translate(glm::vec3(0.1f, 0, 0));
  if (!moving) world->Step(0.02f);  // scenery moved in code is brought in at the next frame
  std::vector<glm::vec3> origins;
  for (int i = 0; i < 1024; ++i) origins.push_back(glm::vec3(rng.Range(-190.0f, 190.0f), 1, rng.Range(-190.0f, 190.0f)));
  size_t i = 0, hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    const glm::vec3& o = origins[i];
    if (all_layers)
      hits += engine::Physics::Raycast(o, glm::vec3(1, 0, 0), 20, engine::kAllLayers, engine::QueryTriggers::Ignore, hit);
    else
      hits += engine::Physics::Raycast(o + glm::vec3(0, 50, 0), glm::vec3(0, -1, 0), 100,
                                       engine::MaskOf(engine::kFloorLayer), engine::QueryTriggers::Ignore, hit);
    i = (i + 1) % origins.size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hit_rate"] = double(hits) / double(std::max<int64_t>(state.iterations(), 1));
}

void QueryAmongMovers(benchmark::State& state) { QueryAmong(state, true); }
BENCHMARK(QueryAmongMovers)
    ->ArgNames({"movers", "all_layers"})
    ->Args({1000, 0})->Args({20000, 0})->Args({1000, 1})->Args({20000, 1});

// The same scenes with nothing moving: what the rays cost among that many colliders (more of them
// on a ray's way at 20,000), the figures QueryAmongMovers should match.
void QueryAmongStill(benchmark::State& state) { QueryAmong(state, false); }
BENCHMARK(QueryAmongStill)
    ->ArgNames({"colliders", "all_layers"})
    ->Args({1000, 0})->Args({20000, 0})->Args({1000, 1})->Args({20000, 1});
