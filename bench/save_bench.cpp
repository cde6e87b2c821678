// Writing and reading a large world state of 1,000, 10,000 and 100,000 per-object records: a fifth
// each of buildings, items, colonists (six attributes and an experience entry each), their
// character records, and inventories. Reports the file size as "file_bytes" and the rate as
// records per second, so that a cost per record that grows with the world shows at a glance.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include "colony/state/SaveData.h"
#include "colony/state/SaveDataFormat.h"
#include "colony/state/SaveSystem.h"

namespace {

using namespace Quarrow;

std::shared_ptr<SaveData> MakeWorld(int records) {
  auto w = std::make_shared<SaveData>("bench");
  w->FixData();
  w->current_scene = "NewBunker";
  const int each = records / 5;
  int n = 0;
  auto uid = [&n](const char* kind) { return std::string(kind) + "_" + std::to_string(n++) + "Xk3q9ZpL"; };
  for (int i = 0; i < each; ++i) {
    *w->GetBuilding(uid("bld")) = {"house_" + std::to_string(i % 12), "NewBunker", {float(i), 0, float(-i)},
                           {0, 0.3f, 0, 0.95f}, true, i % 3 != 0, true, 0.25f, i % 5 == 0 ? "tent_1" : "", false};
  }
  for (int i = 0; i < each; ++i) {
    *w->GetItem(uid("item")) = {"wood", "NewBunker", {float(i), 1, 2}, i % 50, true};
  }
  for (int i = 0; i < each; ++i) {
    std::string id = uid("col");
    *w->GetCharacter(id) = {"", "NewBunker", {float(i), 0, 3}, {0, 1, 0, 0}, 0, 0, false};
    auto c = w->GetColonist(id);
    c->id = "adult";
    c->scene = "NewBunker";
    c->spawned = true;
    c->skin = "skin_1";
    c->name = "Colonist " + std::to_string(i);
    for (AttributeType a : {AttributeType::Health, AttributeType::Energy, AttributeType::Happiness,
                            AttributeType::Hunger, AttributeType::Thirst, AttributeType::Heat})
      c->SetAttributeValue(a, 50);
    c->SetXP("gathering", 10);
  }
  for (int i = 0; i < each; ++i) {
    auto inv = w->GetInventory(uid("inv"));
    inv->AddItem("wood", 10);
    inv->AddItem("stone", 4);
    inv->AddItem("scrap", 1);
  }
  return w;
}

const SaveData& World(int records) {
  static std::map<int, std::shared_ptr<SaveData>> worlds;
  auto& w = worlds[records];
  if (!w) w = MakeWorld(records);
  return *w;
}

void UsePrivateDataFolder() {
  if (std::getenv("QUARROW_DATA_DIR")) return;
  char pattern[] = "/tmp/quarrow-bench-XXXXXX";
  if (const char* dir = mkdtemp(pattern)) setenv("QUARROW_DATA_DIR", dir, 1);
}

void BM_SaveEncode(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const SaveData& w = World(records);
  size_t size = 0;
  for (auto _ : state) {
    std::string bytes = SaveFormat::Encode(w);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_SaveEncode)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveDecode(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string bytes = SaveFormat::Encode(World(records));
  for (auto _ : state) {
    std::string error;
    auto back = SaveFormat::Decode(bytes, error);
    if (!back) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(back);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_SaveDecode)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same, each world freed outside the timing: the reading alone, as when the game keeps the
// world it read (freeing a large world costs the allocator a good part of reading it).
void BM_SaveDecodeKept(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string bytes = SaveFormat::Encode(World(records));
  for (auto _ : state) {
    std::string error;
    auto back = SaveFormat::Decode(bytes, error);
    if (!back) state.SkipWithError(error.c_str());
    state.PauseTiming();
    back.reset();
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_SaveDecodeKept)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole path a player waits for: encode, write atomically with fsync, read, decode.
void BM_SaveFileRoundTrip(benchmark::State& state) {
  UsePrivateDataFolder();
  const int records = static_cast<int>(state.range(0));
  const SaveData& w = World(records);
  for (auto _ : state) {
    if (!SaveSystem::SaveFile("bench", w)) state.SkipWithError("save failed");
    auto back = SaveSystem::LoadFile("bench");
    if (!back) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(back);
  }
  SaveSystem::DeleteFile("bench");
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_SaveFileRoundTrip)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
