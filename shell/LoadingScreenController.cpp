/*
 * Waits in a routine started on the first frame, then loads the language scene.
 */
#include "shell/LoadingScreenController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_REGISTER_TYPE(LoadingScreenController, "LoadingScreenController");

void LoadingScreenController::OnFirstFrame() {
  engine::Log::Info("loading scene opened");
  StartRoutine(LoadAfterDelay());
}

engine::Routine LoadingScreenController::LoadAfterDelay() {
  // Suspends only this routine, so frames go on running during the wait.
  co_await engine::WaitForSeconds(kDelay);
  LoadMainMenu();
}

void LoadingScreenController::LoadMainMenu() { gameObject().world().LoadScene(kLanguageScene); }
