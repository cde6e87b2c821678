/*
 * Shows and hides the arrow and runs the endless routine that scales it while shown. ShowArrow and
 * HideArrow act only on a change of state, so repeated calls neither move the arrow nor restart
 * its rhythm.
 */
#include "days/ArrowManager.h"

#include <algorithm>

#include "days/DayManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_TYPE(ArrowManager, "ArrowManager");

bool ArrowManager::isFirstDay() const { return dayManager && dayManager->currentDay == 1; }

void ArrowManager::ShowArrow() {
  engine::GameObject* a = arrow.get();
  if (!isFirstDay() || !a || a->activeSelf()) return;
  if (engine::GameObject* at = initialPosition.get()) a->transform().SetPosition(at->transform().position());
  a->SetActive(true);
  StartArrowAnimation();
}

void ArrowManager::HideArrow() {
  engine::GameObject* a = arrow.get();
  if (!a || !a->activeSelf()) return;
  a->SetActive(false);
  StopArrowAnimation();
}

void ArrowManager::StopArrowAnimation() {
  if (pulse_) StopRoutine(pulse_);
  pulse_ = 0;
}

void ArrowManager::StartArrowAnimation() {
  // Stopping first keeps a single routine writing the scale.
  StopArrowAnimation();
  pulse_ = StartRoutine(Breathe());
}

engine::Routine ArrowManager::Breathe() {
  bool growing = true;
  float timer = 0;
  while (true) {
    if (timer >= 1) {
      growing = !growing;
      timer = 0;
    }
    timer += engine::Time::deltaTime();
    // The cap keeps a long frame from overshooting: a timer of 1.3 still gives 0.7 when growing
    // and 0.5 when shrinking. At 0.5 both directions give 0.6.
    const float p = std::min(timer, 1.0f);
    const float scale = growing ? 0.5f + 0.2f * p : 0.7f - 0.2f * p;
    if (engine::GameObject* a = arrow.get()) a->transform().SetLocalScale(glm::vec3(scale));
    co_await engine::NextFrame();
  }
}
