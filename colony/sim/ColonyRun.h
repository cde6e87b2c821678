#pragma once
// Runs the current colony scene for a span of game time at a fixed step, timing every frame: the
// headless `--hours` run, its tests and the colony benchmarks share it.
#include <cstdint>
#include <functional>
#include <string>

#include "colony/sim/FrameTimeHistogram.h"

namespace engine {
class World;
}

namespace Quarrow {

struct ColonyRunSettings {
  float hours = 1;          // game hours to run
  float speed = 1;          // TheGame's speed multiplier during the run
  float dt = 1.0f / 60.0f;  // real seconds a frame
  // Called about every `progress_every` wall seconds with the result so far (the stderr line).
  std::function<void(const struct ColonyRunResult&)> progress;
  double progress_every = 2.0;
};

struct ColonyRunResult {
  bool ran = false;      // the scene has TheGame; false: nothing ran
  bool reached = false;  // the game hours passed; false: the frame limit stopped a stalled clock
  float hours = 0;       // game hours asked for
  float hours_run = 0;   // game hours that passed
  int frames = 0;
  int frames_planned = 0;  // frames the hours take at the speed asked for
  double wall_seconds = 0;
  FrameTimeHistogram frame_ms;  // wall times of the frames

  // The q-quantile of the frame times (0.5 median, 0.99); 0 without frames.
  double FrameQuantileMs(double q) const;
};

// Game hours of every colony rate pass per frame at this speed and step.
float GameHoursPerFrame(float speed, float dt);

// Sets the speed, then steps `world` until `settings.hours` of game time have passed (counted
// frame by frame, so a new day's dropped remainder counts too). A clock that stands still (a
// paused game) ends the run at twice the planned frames plus 600.
ColonyRunResult RunColonyHours(engine::World& world, const ColonyRunSettings& settings);

}  // namespace Quarrow
