// Path queries on a colony-sized navigation mesh: 200 x 200 units of floor with 300 obstacles, and
// an island off its edge that no path reaches. Also the bake itself and the nearest-point query.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Random.h"

namespace {

// The points and the island are stored as positions already sampled onto the baked mesh, so the
// path benchmarks start from places known to lie on it.
struct Colony {
  std::unique_ptr<engine::World> world;
  std::vector<glm::vec3> points;  // on the main mesh
  glm::vec3 island{0.0f};
};

// The seed is fixed, so the world that is baked for timing and the shared one used for queries get
// the same layout.
void BuildColony(engine::World& w) {
  auto box = [&](const glm::vec3& position, const glm::vec3& size, int layer, float yaw) {
    engine::GameObject* o = w.CreateObject("Static");
    o->SetStatic(true);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(glm::vec3(0, yaw, 0));
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
  };
  // A box 1 high centred at y -0.5 has its top at y 0, the height at which points are sampled
  // later.
  box(glm::vec3(0, -0.5f, 0), glm::vec3(200, 1, 200), engine::kFloorLayer, 0);
  // The island covers x 120 to 140 while the main floor ends at x 100, which leaves a gap of 20
  // units.
  box(glm::vec3(130, -0.5f, 0), glm::vec3(20, 1, 20), engine::kFloorLayer, 0);  // the island
  engine::RandomGenerator rng(11);
  // Centres stay within 95 units of the middle: even a 6 x 6 obstacle turned by 45 degrees reaches
  // only about 4.25 further, so none overhangs the floor's edge at 100.
  for (int i = 0; i < 300; ++i)
    box(glm::vec3(rng.Range(-95.0f, 95.0f), 1, rng.Range(-95.0f, 95.0f)),
        glm::vec3(rng.Range(1.0f, 6.0f), 2, rng.Range(1.0f, 6.0f)), engine::kDefaultLayer, rng.Range(0.0f, 90.0f));
}

// The static is built on the first call and then shared, so callers fetch it before their timed
// loop to keep the bake out of the figures.
Colony& TheColony() {
  static std::unique_ptr<Colony> colony = [] {
    engine::Log::SetConsoleEnabled(false);
    auto c = std::make_unique<Colony>();
    c->world = std::make_unique<engine::World>();
    BuildColony(*c->world);
    engine::Navigation::Bake();
    engine::RandomGenerator rng(5);
    engine::NavHit hit;
    // A candidate with no mesh within 2 units is dropped and another drawn, so the bake must have
    // produced walkable floor or the loop would not end. Candidates stop at x 95, too far away to
    // land on the island.
    while (c->points.size() < 512) {
      const glm::vec3 p(rng.Range(-95.0f, 95.0f), 0, rng.Range(-95.0f, 95.0f));
      if (engine::Navigation::SamplePosition(p, 2, engine::kAllNavAreas, hit)) c->points.push_back(hit.position);
    }
    engine::Navigation::SamplePosition(glm::vec3(130, 0, 0), 2, engine::kAllNavAreas, hit);
    c->island = hit.position;
    return c;
  }();
  // This runs on every call, not just the first, because another benchmark's world may have become
  // current since.
  colony->world->MakeCurrent();
  return *colony;
}

void BakeColonyMesh(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::World world;
  BuildColony(world);
  auto* system = world.GetSystem<engine::NavigationSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(system->Bake());
  // Without a baked mesh both counters report 0.
  state.counters["polygons"] = system->bakedMesh() ? system->bakedMesh()->polygonCount() : 0;
  state.counters["tiles"] = system->bakedMesh() ? system->bakedMesh()->tileCount() : 0;
  TheColony();  // leave the shared colony current for the queries
}
BENCHMARK(BakeColonyMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

void PathReachable(benchmark::State& state) {
  Colony& c = TheColony();
  engine::NavPath path;
  size_t i = 0, complete = 0, corners = 0;
  for (auto _ : state) {
    const glm::vec3& a = c.points[i % c.points.size()];
    // With 512 points, step 100 pairs point 100 with point 703 % 512 = 191. The two indices never
    // coincide, since they differ by 6i + 3, which is odd, and 512 is even.
    const glm::vec3& b = c.points[(i * 7 + 3) % c.points.size()];
    complete += engine::Navigation::CalculatePath(a, b, engine::kAllNavAreas, path) == engine::NavPathStatus::Complete;
    // Corners are added whatever the status, so the average is not limited to complete paths.
    corners += path.corners.size();
    ++i;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  // The lower bound of 1 avoids dividing by zero when no iteration ran.
  state.counters["complete"] = double(complete) / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["corners"] = double(corners) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(PathReachable)->Unit(benchmark::kMicrosecond);

void PathUnreachable(benchmark::State& state) {
  Colony& c = TheColony();
  engine::NavPath path;
  size_t i = 0, partial = 0;
  for (auto _ : state) {
    // Only the start varies; the counter ends at 1 when every query stopped short of the island
    // with a partial path.
    partial += engine::Navigation::CalculatePath(c.points[i % c.points.size()], c.island, engine::kAllNavAreas, path) ==
               engine::NavPathStatus::Partial;
    ++i;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["partial"] = double(partial) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(PathUnreachable)->Unit(benchmark::kMicrosecond);

// The colony's whole request: both ends placed on the mesh, then the path.
void PathRequestWithPlacement(benchmark::State& state) {
  Colony& c = TheColony();
  engine::NavPath path;
  engine::NavHit from, to;
  size_t i = 0;
  for (auto _ : state) {
    // The offsets move both ends off their mesh points by about 0.66 and 0.62 units, so placement
    // has work to do yet stays within its search distance of 1.
    const glm::vec3 a = c.points[i % c.points.size()] + glm::vec3(0.3f, 0.5f, 0.3f);
    const glm::vec3 b = c.points[(i * 7 + 3) % c.points.size()] + glm::vec3(-0.3f, 0.5f, 0.2f);
    // The second end is placed only if the first succeeded, and a failed placement skips the path
    // but still counts as an item.
    if (engine::Navigation::SamplePosition(a, 1, engine::kAllNavAreas, from) &&
        engine::Navigation::SamplePosition(b, 1, engine::kAllNavAreas, to))
      engine::Navigation::CalculatePath(from.position, to.position, engine::kAllNavAreas, path);
    ++i;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(PathRequestWithPlacement)->Unit(benchmark::kMicrosecond);

void SamplePosition(benchmark::State& state) {
  Colony& c = TheColony();
  engine::NavHit hit;
  size_t i = 0;
  for (auto _ : state) {
    // The shift is about 1.08 units long, well inside the search distance of 2.
    benchmark::DoNotOptimize(engine::Navigation::SamplePosition(c.points[i % c.points.size()] + glm::vec3(0.4f, 1, 0),
                                                                2, engine::kAllNavAreas, hit));
    ++i;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(SamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
