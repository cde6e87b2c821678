#pragma once
// The scale scene: a colony of many colonists among many resources, written from the content pack
// for the benchmarks and long runs (`quarrow tools make-scale-colony N R [FILE]`, by default
// content/scenes/ScaleColony.json). It holds what a colony of that size needs to live: one
// headquarters (with its share of the stock) per 50 colonists, finished lodges for everyone, food
// and water for two days, and the resources scattered over a ground sized to them. The layout
// comes from a fixed seed, so the same N and R always write the same file.
#include <string>

#include "engine/core/Reflection.h"

namespace Quarrow {

struct ScaleColonySize {
  int colonists = 200;
  int resources = 5000;
  std::string scene = "ScaleColony";
};

struct ScaleColonyScene {
  engine::Json json;
  int colonists_placed = 0;  // 0 when the pack has no colonist kind with an object template
  std::string colonist_template;
};

// Reads the content registries it needs itself (and leaves them empty).
ScaleColonyScene MakeScaleColony(const ScaleColonySize& size);

}  // namespace Quarrow
