#pragma once
// A guide light: a sprite whose alpha flips between 1 and 0 every `blinkSpeed` seconds while it
// blinks, and stays at 0 while it does not. Starting it sets alpha 1 and the first flip comes at
// once, so a started light goes dark first and lights up `blinkSpeed` seconds later.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class BlinkingLight : public engine::Component {
 public:
  float blinkSpeed = 1;  // seconds between flips
  bool isBlinking = false;

  void StartBlinking();
  void StopBlinking();
  // Only the alpha of the sprite's colour.
  void SetAlpha(float alpha);
  float alpha() const;

  void OnCreate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("blinkSpeed", &BlinkingLight::blinkSpeed);
    t.Method("StartBlinking", &BlinkingLight::StartBlinking);
    t.Method("StopBlinking", &BlinkingLight::StopBlinking);
  }

 private:
  engine::Routine Blink();
  engine::RoutineId blink_ = 0;
};
