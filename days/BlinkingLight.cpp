/*
 * Drives a sprite's alpha from a routine that loops as long as the blinking flag is set, with
 * start and stop each resetting flag, alpha and routine together.
 */
#include "days/BlinkingLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_TYPE(BlinkingLight, "BlinkingLight");

void BlinkingLight::OnCreate() { StopBlinking(); }

void BlinkingLight::SetAlpha(float alpha) {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color.a = alpha;
}

float BlinkingLight::alpha() const {
  const auto* sprite = GetComponent<engine::SpriteRenderer>();
  return sprite ? sprite->color.a : 0;
}

void BlinkingLight::StopBlinking() {
  isBlinking = false;
  SetAlpha(0);
  if (blink_) StopRoutine(blink_);
  blink_ = 0;
}

void BlinkingLight::StartBlinking() {
  isBlinking = true;
  SetAlpha(1);
  // The old routine ends before a new one starts; two running at once would undo each other's
  // flips.
  if (blink_) StopRoutine(blink_);
  blink_ = 0;
  if (gameObject().activeInHierarchy()) blink_ = StartRoutine(Blink());
}

engine::Routine BlinkingLight::Blink() {
  while (isBlinking) {
    SetAlpha(alpha() == 0 ? 1 : 0);
    co_await engine::WaitForSeconds(blinkSpeed);
  }
}
