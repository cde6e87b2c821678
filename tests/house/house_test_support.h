#pragma once
// Small helpers of the house tests: fixed-step time and log counts.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace house_test {

constexpr float kStep = 1.0f / 60.0f;

// Runs frames of `dt` until `seconds` of scaled time have passed since the call.
inline void RunFor(engine::World& world, float seconds, float dt = kStep) {
  const double until = world.time().time + seconds - 1e-6;
  while (world.time().time < until) world.Step(dt);
}

inline int CountStarting(const engine::LogCapture& log, const std::string& prefix) {
  int n = 0;
  for (const engine::LogLine& l : log.lines()) n += l.text.rfind(prefix, 0) == 0;
  return n;
}

}  // namespace house_test
