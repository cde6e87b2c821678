// The frame loop and transforms at colony scale: one frame of N objects that each carry one
// component (idle, or one with an update step), and reading the world position of every object
// of N in chains four deep. The cost per object should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

struct Idle : engine::Component {};

struct Ticking : engine::Component {
  int ticks = 0;
  void OnUpdate() override { ++ticks; }
};

template <class C>
std::unique_ptr<engine::World> MakeWorld(int count) {
  engine::Log::SetConsoleEnabled(false);
  auto world = std::make_unique<engine::World>();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = world->CreateObject("Thing");
    o->transform().SetPosition(glm::vec3(float(i % 100), 0, float(i / 100)));
    o->AddComponent<C>();
  }
  world->Step(0.02f);  // first-frame steps out of the way
  return world;
}

void PerObject(benchmark::State& state, int count) {
  state.counters["per_object"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameIdle(benchmark::State& state) {
  const int count = int(state.range(0));
  auto world = MakeWorld<Idle>(count);
  for (auto _ : state) world->Step(0.02f);
  PerObject(state, count);
}
BENCHMARK(BM_FrameIdle)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdating(benchmark::State& state) {
  const int count = int(state.range(0));
  auto world = MakeWorld<Ticking>(count);
  for (auto _ : state) world->Step(0.02f);
  PerObject(state, count);
}
BENCHMARK(BM_FrameUpdating)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Chains root -> a -> b -> leaf; every read asks for the world position of each object.
void BM_WorldPositions(benchmark::State& state) {
  const int count = int(state.range(0));
  engine::Log::SetConsoleEnabled(false);
  engine::World world;
  std::vector<engine::GameObject*> objects;
  objects.reserve(count);
  for (int i = 0; i < count; i += 4) {
    engine::GameObject* parent = nullptr;
    for (int d = 0; d < 4 && i + d < count; ++d) {
      engine::GameObject* o = world.CreateObject("Link", parent);
      o->transform().SetLocalPosition(glm::vec3(1, float(d), float(i)));
      o->transform().SetLocalEulerAngles(glm::vec3(0, 15.0f * float(d), 0));
      objects.push_back(o);
      parent = o;
    }
  }
  for (auto _ : state) {
    glm::vec3 sum(0);
    for (engine::GameObject* o : objects) sum += o->transform().position();
    benchmark::DoNotOptimize(sum);
  }
  PerObject(state, count);
}
BENCHMARK(BM_WorldPositions)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
