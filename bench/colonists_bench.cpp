// The colony running by itself at scale: 10, 100 and 1,000 colonists (the packaged adult, with
// its needs and skills) around a headquarters, 5,000 resources that each want one worker, and the
// packaged works. Measures one assignment pass of the colonist manager and one simulated second
// (30 frames) of the whole colony; both should grow with the colonists, not with their square.
// Also the name a new colonist is given, which should not grow with the colonists at all.
#include <benchmark/benchmark.h>

#include <memory>

#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Headquarter.h"
#include "colony/buildings/Workable.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistManager.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/content/ItemData.h"
#include "colony/content/WorkBasic.h"
#include "colony/core/GameData.h"
#include "colony/core/TheData.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/progression/TechManager.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using namespace Quarrow;

constexpr int kResources = 5000;

struct Colony {
  std::unique_ptr<engine::World> world;
  ColonistManager* manager = nullptr;
};

std::unique_ptr<Colony> MakeColony(int colonists) {
  engine::Log::SetConsoleEnabled(false);
  SaveData::Unload();
  SaveData::NewGame("bench_colony");
  auto colony = std::make_unique<Colony>();
  colony->world = std::make_unique<engine::World>();
  engine::World& world = *colony->world;
  world.SetHeadless(true);

  engine::GameObject* core = world.CreateObject("Colony");
  core->SetActive(false);
  auto* data = core->AddComponent<TheData>();
  data->data = engine::Content::Load<GameData>("colony/GameData");
  core->AddComponent<TheGame>();
  colony->manager = core->AddComponent<ColonistManager>();
  core->AddComponent<Inventory>()->global = true;
  core->AddComponent<Headquarter>();
  // As in the colony scene: without one, every bonus asked about a target looks for it in vain.
  core->AddComponent<TechManager>();
  core->SetActive(true);
  // The scene start (re-creation of saved objects) is over before anything is made at run time.
  world.Step(1.0f / 30);

  // A square field of resources 2 units apart, centred on the headquarters.
  const std::shared_ptr<ItemData> wood = ItemData::Get("wood");
  for (int i = 0; i < kResources; ++i) {
    engine::GameObject* o = world.CreateObject("Tree");
    o->SetActive(false);
    o->transform().SetPosition(glm::vec3(float(i % 71) * 2 - 70, 0, float(i / 71) * 2 - 70));
    o->AddComponent<UniqueID>()->uid = "tree" + std::to_string(i);
    o->AddComponent<Selectable>();
    o->AddComponent<Interactable>();
    auto* work = o->AddComponent<Workable>();
    work->workers = 1;
    auto* g = o->AddComponent<Gatherable>();
    g->item = wood;
    g->value = 50;
    o->SetActive(true);
  }
  const std::shared_ptr<ColonistData> adult = ColonistData::Get("adult");
  for (int i = 0; i < colonists; ++i)
    Colonist::Create(adult, glm::vec3(float(i % 40) - 20, 0, float(i / 40) - 20), glm::quat(1, 0, 0, 0));
  world.Step(1.0f / 30);
  world.Step(1.0f / 30);
  return colony;
}

void BM_ColonistAssignmentPass(benchmark::State& state) {
  auto colony = MakeColony(int(state.range(0)));
  for (auto _ : state) colony->manager->SlowUpdate();
  state.counters["colonists"] = double(Colonist::CountPopulation());
  state.counters["works"] = double(WorkBasic::GetAll().size());
  colony.reset();
  SaveData::Unload();
  TheData::ClearRegistries();
}
BENCHMARK(BM_ColonistAssignmentPass)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ColonistSimulatedSecond(benchmark::State& state) {
  auto colony = MakeColony(int(state.range(0)));
  for (auto _ : state)
    for (int frame = 0; frame < 30; ++frame) colony->world->Step(1.0f / 30);
  int working = 0;
  for (const Colonist* c : Colonist::GetAll()) working += c->IsWorking() ? 1 : 0;
  state.counters["working"] = double(working);
  colony.reset();
  SaveData::Unload();
  TheData::ClearRegistries();
}
BENCHMARK(BM_ColonistSimulatedSecond)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ColonistUniqueName(benchmark::State& state) {
  auto colony = MakeColony(int(state.range(0)));
  const std::shared_ptr<ColonistSkinData> look = ColonistSkinData::Get("adult_a");
  for (auto _ : state) benchmark::DoNotOptimize(look->GetRandomUniqueName());
  colony.reset();
  SaveData::Unload();
  TheData::ClearRegistries();
}
BENCHMARK(BM_ColonistUniqueName)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
