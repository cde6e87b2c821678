// A full inventory screen's worth of canvas: 200 slots (icon, count label) in a grid, laid out,
// hit and turned into quads each frame.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

// `world` must stay declared before `ui`: members initialise in that order, and `ui` is looked up
// in the world. The struct does not own what the pointer refers to.
struct InventoryScreen {
  engine::World world;
  engine::ui::UISystem* ui = engine::ui::UISystem::Of(world);
  InventoryScreen() {
    ui->SetScreenSize({1920, 1080});
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* grid = world.CreateObject("Grid", canvas);
    auto* rt = grid->AddComponent<engine::ui::RectTransform>();
    rt->size_delta = {1600, 900};
    grid->AddComponent<engine::ui::GridLayoutGroup>()->cell_size = {72, 72};
    // Each slot is an image with a text child, so 400 objects end up below the grid. The labels
    // run from 0 to 1393, one to four digits.
    for (int i = 0; i < 200; ++i) {
      engine::GameObject* slot = world.CreateObject("Slot", grid);
      slot->AddComponent<engine::ui::Image>();
      engine::GameObject* count = world.CreateObject("Count", slot);
      count->AddComponent<engine::ui::Text>()->text = std::to_string(i * 7);
    }
  }
};

// The screen does not change between iterations, so after the first pass this times laying out an
// unchanged tree.
void BM_CanvasLayout(benchmark::State& state) {
  InventoryScreen screen;
  for (auto _ : state) screen.ui->UpdateLayout();
}
BENCHMARK(BM_CanvasLayout);

// Layout runs once before the loop, so the ray meets placed rectangles and only the hit test is
// timed.
void BM_CanvasPointerHit(benchmark::State& state) {
  InventoryScreen screen;
  screen.ui->UpdateLayout();
  for (auto _ : state) benchmark::DoNotOptimize(screen.ui->RaycastUI({700, 500}));
}
BENCHMARK(BM_CanvasPointerHit);

// Layout is settled beforehand here too, which keeps it out of the measured time.
void BM_CanvasDrawLists(benchmark::State& state) {
  InventoryScreen screen;
  screen.ui->UpdateLayout();
  for (auto _ : state) benchmark::DoNotOptimize(screen.ui->BuildDrawLists());
}
BENCHMARK(BM_CanvasDrawLists);

}  // namespace
