// Writing and reading a large world state: 10,000 per-object records of mixed kinds, each with a
// few dictionary entries of its own. Reports the file size as the "file_bytes" counter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "colony/state/SaveData.h"
#include "colony/state/SaveDataFormat.h"
#include "colony/state/SaveSystem.h"

namespace {

using namespace Quarrow;

std::shared_ptr<SaveData> MakeLargeWorld() {
  auto w = std::make_shared<SaveData>("bench");
  w->FixData();
  w->current_scene = "NewBunker";
  int n = 0;
  auto uid = [&n](const char* kind) { return std::string(kind) + "_" + std::to_string(n++) + "Xk3q9ZpL"; };
  auto per_object_values = [&w](const std::string& id) {
    w->SetCustomInt(id + "_hp", 100);
    w->SetCustomFloat(id + "_progress", 0.5f);
  };
  for (int i = 0; i < 2500; ++i) {
    std::string id = uid("bld");
    auto b = w->GetBuilding(id);
    *b = {"house_" + std::to_string(i % 12), "NewBunker", {float(i), 0, float(-i)}, {0, 0.3f, 0, 0.95f}, true,
          i % 3 != 0, true, 0.25f, i % 5 == 0 ? "tent_1" : "", false};
    per_object_values(id);
  }
  for (int i = 0; i < 2000; ++i) {
    std::string id = uid("item");
    *w->GetItem(id) = {"wood", "NewBunker", {float(i), 1, 2}, i % 50, true};
    per_object_values(id);
  }
  for (int i = 0; i < 1500; ++i) {
    std::string id = uid("sp");
    *w->GetSpawnedObject(id) = {"tree_pine", "NewBunker", {1, 2, float(i)}, {0, 0, 0, 1}, true};
    w->SetCustomInt(id + "_value", 30);
    w->HideObject(i % 7 == 0 ? id : "");
  }
  for (int i = 0; i < 1000; ++i) {
    std::string id = uid("zone");
    *w->GetZone(id) = {"NewBunker", {float(i), 0, 0}, 5, true};
    per_object_values(id);
  }
  for (int i = 0; i < 1000; ++i) {
    std::string id = uid("col");
    *w->GetCharacter(id) = {"", "NewBunker", {float(i), 0, 3}, {0, 1, 0, 0}, 0, 0, false};
    auto c = w->GetColonist(id);
    c->id = "adult";
    c->scene = "NewBunker";
    c->spawned = true;
    c->skin = "skin_1";
    c->name = "Colonist " + std::to_string(i);
    for (AttributeType a : {AttributeType::Health, AttributeType::Energy, AttributeType::Hunger, AttributeType::Thirst})
      c->SetAttributeValue(a, 50);
    c->SetXP("gathering", 10);
    c->SetXP("building", 4);
    c->SetXP("fighting", 1);
    c->SetActionEnabled("ActionFight", false);
    c->SetActionEnabled("ActionTrade", true);
    for (int o = 0; o < 3; ++o) c->orders.push_back({"ActionGather", "tree_" + std::to_string(o), {1, 2, 3}, true});
  }
  for (int i = 0; i < 500; ++i) {
    std::string id = uid("npc");
    auto npc = w->GetNPC(id);
    npc->id = "trader";
    npc->scene = "NewBunker";
    npc->spawned = true;
    npc->orders.push_back({"ActionMove", "", {4, 5, 6}, false});
    npc->orders.push_back({"ActionTrade", "hq", {}, true});
  }
  for (int i = 0; i < 1500; ++i) {
    auto inv = w->GetInventory(uid("inv"));
    inv->AddItem("wood", 10);
    inv->AddItem("stone", 4);
    inv->AddItem("scrap", 1);
  }
  return w;
}

const std::shared_ptr<SaveData>& World() {
  static const std::shared_ptr<SaveData> world = MakeLargeWorld();
  return world;
}

void UsePrivateDataFolder() {
  if (std::getenv("QUARROW_DATA_DIR")) return;
  char pattern[] = "/tmp/quarrow-bench-XXXXXX";
  if (const char* dir = mkdtemp(pattern)) setenv("QUARROW_DATA_DIR", dir, 1);
}

void BM_SaveEncode10k(benchmark::State& state) {
  const SaveData& w = *World();
  size_t size = 0;
  for (auto _ : state) {
    std::string bytes = SaveFormat::Encode(w);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveEncode10k)->Unit(benchmark::kMillisecond);

void BM_SaveDecode10k(benchmark::State& state) {
  const std::string bytes = SaveFormat::Encode(*World());
  for (auto _ : state) {
    std::string error;
    auto back = SaveFormat::Decode(bytes, error);
    if (!back) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(back);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveDecode10k)->Unit(benchmark::kMillisecond);

// The whole path a player waits for: encode, write atomically with fsync, read, decode.
void BM_SaveFileRoundTrip10k(benchmark::State& state) {
  UsePrivateDataFolder();
  const SaveData& w = *World();
  for (auto _ : state) {
    if (!SaveSystem::SaveFile("bench", w)) state.SkipWithError("save failed");
    auto back = SaveSystem::LoadFile("bench");
    if (!back) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(back);
  }
  SaveSystem::DeleteFile("bench");
}
BENCHMARK(BM_SaveFileRoundTrip10k)->Unit(benchmark::kMillisecond);

}  // namespace
