/*
 * Implements three small components driven by engine callbacks: one rotates every update, one runs
 * an endless coroutine started on its first frame, and one logs each callback it gets.
 */
#include "engine/sandbox/SandboxComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_TYPE(Spinner, "Spinner");
ENGINE_REGISTER_TYPE(Blinker, "Blinker");
ENGINE_REGISTER_TYPE(LifecycleProbe, "LifecycleProbe");

// Scaling by the frame's time keeps the speed independent of frame rate.
void Spinner::OnUpdate() { transform().Rotate({0, degrees_per_second * Time::deltaTime(), 0}); }

void Blinker::OnFirstFrame() { StartRoutine(Blink()); }

// Waits first, so the first flip comes one interval after the start. A missing target is skipped
// uncounted, and the loop goes on.
Routine Blinker::Blink() {
  for (;;) {
    co_await WaitForSeconds(interval);
    if (GameObject* t = target.get()) {
      t->SetActive(!t->activeSelf());
      ++flips;
    }
  }
}

void LifecycleProbe::OnCreate() { Log::Info(label + ": create"); }
void LifecycleProbe::OnEnable() { Log::Info(label + ": enable"); }
void LifecycleProbe::OnDisable() { Log::Info(label + ": disable"); }
void LifecycleProbe::OnSceneLoaded(const std::string& scene) { Log::Info(label + ": scene loaded " + scene); }
void LifecycleProbe::OnFirstFrame() { Log::Info(label + ": first frame"); }
void LifecycleProbe::OnUpdate() {
  if (!updated_) Log::Info(label + ": update");
  updated_ = true;
}
void LifecycleProbe::OnRemove() { Log::Info(label + ": remove"); }

}  // namespace engine
