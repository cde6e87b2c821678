#pragma once
// Small helpers of the shell's tests: fixed-step time, log lines, sounds made in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace shell_test {

constexpr float kStep = 1.0f / 60.0f;

// Runs frames of `dt` until `seconds` of scaled time have passed since the call.
inline void RunFor(engine::World& world, float seconds, float dt = kStep) {
  const double until = world.time().time + seconds - 1e-6;
  while (world.time().time < until) world.Step(dt);
}

// Every plain line, in order.
inline std::vector<std::string> InfoLines(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const engine::LogLine& l : log.lines())
    if (l.level == engine::LogLevel::Info) out.push_back(l.text);
  return out;
}

inline int CountExact(const engine::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const engine::LogLine& l : log.lines()) n += l.text == text;
  return n;
}

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
  return engine::AudioClip::Silent(name, seconds);
}

}  // namespace shell_test
