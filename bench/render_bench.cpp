// Cost of building a frame of a colony-sized scene (the work done every frame, with or without
// a GPU) and how few draws the batching leaves.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Screen.h"

namespace {

// Nothing in the timed loop changes the scene built before it, so each iteration renders the same
// frame.
void BuildFrame(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  engine::World world;
  auto* cam = world.CreateObject("cam")->AddComponent<engine::Camera>();
  cam->transform().SetLocalPosition({0, 40, -60});
  cam->transform().SetLocalEulerAngles({35, 0, 0});
  world.CreateObject("sun")->AddComponent<engine::Light>()->transform().SetLocalEulerAngles({50, 30, 0});
  const char* meshes[] = {"box", "sphere", "cylinder", "capsule"};
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* r = world.CreateObject("o")->AddComponent<engine::MeshRenderer>();
    r->mesh = meshes[i % 4];
    // Rows of 100 along x, one unit apart: object 250 lands at x 0, z -23. 1000 objects fill ten
    // rows, 5000 fill fifty.
    r->transform().SetLocalPosition({float(i % 100) - 50, 0.5f, float(i / 100) - 25});
    // Each object gets a material of its own, yet only seven colours occur; with four meshes that
    // makes 28 different pairs of mesh and colour.
    auto m = std::make_shared<engine::Material>();
    m->color = {float(i % 7) / 7, 0.5f, 0.3f, 1};
    r->SetSharedMaterial(m);
  }
  engine::RenderSystem* renderer = engine::RenderSystem::Of(world);
  for (auto _ : state) {
    renderer->Render();
    benchmark::DoNotOptimize(renderer->lastFrameStats().draw_calls);
  }
  // Both counters come from the last frame rendered; they are not summed over the iterations.
  state.counters["objects"] = renderer->lastFrameStats().objects;
  state.counters["draw_calls"] = renderer->lastFrameStats().draw_calls;
}
BENCHMARK(BuildFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
