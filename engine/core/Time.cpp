/*
 * Reads and sets the time values of the current world, or of a process-wide fallback when there is
 * none. Nothing advances the fallback, so its clocks stay at zero, though its scale and fixed step
 * can still be set.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {
TimeState& State() {
  static TimeState fallback;
  World* w = World::CurrentOrNull();
  return w ? w->time() : fallback;
}
}  // namespace

float Time::deltaTime() {
  const TimeState& t = State();
  return t.in_fixed_step ? t.fixed_delta_time : t.delta_time;
}
float Time::unscaledDeltaTime() { return State().unscaled_delta_time; }
float Time::timeScale() { return State().time_scale; }
// A negative scale is stored as 0, so scaled time cannot be asked to run backwards.
void Time::SetTimeScale(float scale) { State().time_scale = scale < 0 ? 0 : scale; }
float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaled_time); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime_since_startup); }
uint64_t Time::frameCount() { return State().frame_count; }
float Time::fixedDeltaTime() { return State().fixed_delta_time; }
void Time::SetFixedDeltaTime(float dt) {
  // Zero and negative lengths are ignored and the previous step is kept.
  if (dt > 0) State().fixed_delta_time = dt;
}

}  // namespace engine
