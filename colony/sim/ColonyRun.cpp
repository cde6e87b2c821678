/*
 * Steps a world at a fixed step until the requested game time has passed, timing each step.
 * RunColonyHours plans its frames with GameHoursPerFrame and credits that same amount to each
 * frame in which the saved day and hour moved forward, so the speed multiplier has to be set
 * before the loop.
 */
#include "colony/sim/ColonyRun.h"

#include <chrono>
#include <cmath>

#include "colony/core/GameData.h"
#include "colony/core/TheGame.h"
#include "colony/state/SaveData.h"
#include "engine/core/World.h"

namespace Quarrow {

double ColonyRunResult::FrameQuantileMs(double q) const { return frame_ms.QuantileMs(q); }

// Dividing by 3600 turns game seconds per real second into hours. At speed 1, the fallback 144 and
// a 1/60 s step, a frame passes about 0.00067 hours, so an hour takes 1500 frames.
float GameHoursPerFrame(float speed, float dt) {
  const GameData* data = GameData::Get();
  const float game_speed = data ? data->game_speed : 144.0f;
  return speed * game_speed / 3600.0f * dt;
}

ColonyRunResult RunColonyHours(engine::World& world, const ColonyRunSettings& settings) {
  ColonyRunResult result;
  result.hours = settings.hours;
  // The first frame runs the scene start (TheGame's first update) with the speed still authored.
  if (!TheGame::Get()) world.Step(settings.dt);
  TheGame* game = TheGame::Get();
  if (!game || !SaveData::Get()) return result;
  result.ran = true;
  game->SetGameSpeedMultiplier(settings.speed);
  const float per_frame = GameHoursPerFrame(settings.speed, settings.dt);
  // The 1e-3 keeps rounding noise from adding a frame: 1500.0004 still plans 1500. A rate of 0
  // plans none, which leaves a limit of 600.
  result.frames_planned = per_frame > 0 ? static_cast<int>(std::ceil(settings.hours / per_frame - 1e-3)) : 0;
  const int limit = result.frames_planned * 2 + 600;

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last_progress = start;
  double passed = 0;
  while (passed + 1e-4 < settings.hours && result.frames < limit && TheGame::Get()) {
    const SaveData* state = SaveData::Get();
    const double before = state ? state->day * 24.0 + state->day_time : 0;
    const Clock::time_point frame_start = Clock::now();
    world.Step(settings.dt);
    const Clock::time_point frame_end = Clock::now();
    result.frame_ms.Add(std::chrono::duration<double, std::milli>(frame_end - frame_start).count());
    ++result.frames;
    state = SaveData::Get();
    const double after = state ? state->day * 24.0 + state->day_time : before;
    // A frame whose clock moved added a frame's hours, also when a new day dropped the ones past
    // midnight.
    if (after > before) passed += per_frame;
    if (settings.progress &&
        std::chrono::duration<double>(frame_end - last_progress).count() >= settings.progress_every) {
      last_progress = frame_end;
      result.hours_run = static_cast<float>(passed);
      result.wall_seconds = std::chrono::duration<double>(frame_end - start).count();
      settings.progress(result);
    }
  }
  result.hours_run = static_cast<float>(passed);
  // Looser than the loop's 1e-4, so a loop that ended on its hours always counts as reached.
  result.reached = passed + 1e-3 >= settings.hours;
  result.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

}  // namespace Quarrow
