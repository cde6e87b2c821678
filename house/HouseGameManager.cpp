/*
 * Runs the clock of the car run. A routine waits out the lead-in and sets gameStarted, which lets
 * OnUpdate count timeRemaining down. The siren starts in the routine and is stopped by the frame
 * that reaches zero; without a sound manager the clock runs the same.
 */
#include "house/HouseGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "house/HousePlayerController.h"
#include "house/HouseSoundManager.h"

ENGINE_REGISTER_TYPE(HouseGameManager, "HouseGameManager");

namespace {

constexpr float kLeadInSeconds = 3.0f;

}  // namespace

void HouseGameManager::OnFirstFrame() {
  // Filled before the lead-in, so GetTimeRemaining gives the full duration while the clock waits.
  timeRemaining = gameDuration;
  engine::World& world = gameObject().world();
  if (!playerController) playerController.Reset(world.FindObjectOfType<HousePlayerController>());
  soundManager.Reset(HouseSoundManager::Instance(world));
  if (!playerController) engine::Log::Error("Required components not found in the scene!");
  engine::Log::Info("HouseGameManager started");
  StartRoutine(StartGameWithDelay());
}

engine::Routine HouseGameManager::StartGameWithDelay() {
  co_await engine::WaitForSeconds(kLeadInSeconds);
  gameStarted = true;
  if (HouseSoundManager* sounds = soundManager.get()) sounds->PlaySiren();
  engine::Log::Info("Game started after 3-second delay");
}

void HouseGameManager::OnUpdate() {
  // Once the time is 0 this returns early, so StopSiren is called in one frame only.
  if (!gameStarted || timeRemaining <= 0) return;
  timeRemaining -= engine::Time::deltaTime();
  if (timeRemaining > 0) return;
  // With 0.010 s left, a frame of 0.016 s gives -0.006; readers get 0 instead.
  timeRemaining = 0;
  if (HouseSoundManager* sounds = soundManager.get()) sounds->StopSiren();
}
