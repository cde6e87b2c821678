#pragma once
// Frame time as components read it, for the current world.
#include <cstdint>

namespace engine {

struct TimeState {
  float delta_time = 0;           // scaled duration of the last frame, seconds
  float unscaled_delta_time = 0;
  float time_scale = 1;
  double time = 0;                // scaled seconds since the world started
  double unscaled_time = 0;
  double realtime_since_startup = 0;  // the wall clock in a window; unscaled time when headless
  uint64_t frame_count = 0;
  float fixed_delta_time = 0.02f;
  float maximum_delta_time = 0.3333333f;  // a long hitch is cut to this much game time
  bool in_fixed_step = false;
};

class Time {
 public:
  // Inside a fixed step, the fixed step length; else the scaled frame time.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static uint64_t frameCount();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
};

}  // namespace engine
