/*
 * Runs a scale routine tied to day 1, started on the first frame or on a later enable and undone
 * on disable.
 */
#include "days/ButtonPulse.h"

#include <cmath>

#include "days/DayManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_TYPE(ButtonPulse, "ButtonPulse");

bool ButtonPulse::IsDayOne() const { return dayManager && dayManager->currentDay == 1; }

void ButtonPulse::OnFirstFrame() {
  started_ = true;
  Start();
}

void ButtonPulse::OnEnable() {
  // An enable before the first frame is left to OnFirstFrame.
  if (started_) Start();
}

void ButtonPulse::OnDisable() {
  // Hiding ends the routine; the button must not keep a half-grown scale.
  if (pulse_) transform().SetLocalScale(startScale_);
  pulse_ = 0;
}

void ButtonPulse::Start() {
  // A running pulse blocks a second start, which would take a half-grown scale as the button's
  // own.
  if (pulse_ || !IsDayOne() || !gameObject().activeInHierarchy()) return;
  startScale_ = transform().localScale();
  pulse_ = StartRoutine(Pulse());
}

engine::Routine ButtonPulse::Pulse() {
  const float half = lerpTime > 0 ? lerpTime : 1;
  while (IsDayOne()) {
    const float t = std::fmod(engine::Time::time(), 2 * half);
    // With lerpTime 1 and time 3.5, t is 1.5 and p is 0.5, so a scale of 1 with maxScale 1.1 shows
    // as 1.05.
    const float p = (t <= half ? t : 2 * half - t) / half;
    transform().SetLocalScale(startScale_ + (glm::vec3(maxScale) - startScale_) * p);
    co_await engine::NextFrame();
  }
  transform().SetLocalScale(startScale_);
  pulse_ = 0;
}

void ButtonPulse::ButtonClicked() {
  if (!IsDayOne() || hasLoggedEvent) return;
  hasLoggedEvent = true;
  engine::Log::Info("Firebase Event: computer_next_page_clicked_1_day");
}
