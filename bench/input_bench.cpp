// Loading input scripts (--input FILE): a long session written in frame order, and the same events
// shuffled, as a script merged from several recordings would be.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/input/ScriptedInput.h"

namespace {

engine::Json Script(int events, bool in_order) {
  engine::Json list = engine::Json::array();
  for (int i = 0; i < events; ++i)
    list.push_back({{"frame", uint64_t(i / 4 + 1)}, {"key", "space"}, {"down", i % 2 == 0}});
  if (!in_order) {
    std::mt19937 rng(17);
    std::shuffle(list.begin(), list.end(), rng);
  }
  return {{"events", std::move(list)}};
}

void LoadInputScript(benchmark::State& state) {
  const engine::Json json = Script(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    engine::ScriptedInput script;
    std::string error;
    if (!engine::ScriptedInput::FromJson(json, script, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(script.size());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(LoadInputScript)
    ->ArgNames({"events", "in_order"})
    ->Args({10000, 1})->Args({10000, 0})->Args({100000, 1})->Args({100000, 0})->Args({300000, 1})->Args({300000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
