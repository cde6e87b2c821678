#pragma once
// Blinks its object's material: from the colour it started with to `highlightColor` over half of
// `blinkDuration`, back over the other half, forever, one step per frame. The object gets its own
// material on the first frame, so others sharing it keep their colour.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

class Highlight : public engine::Component {
 public:
  engine::Color highlightColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  float blinkDuration = 1;  // seconds for there and back

  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("highlightColor", &Highlight::highlightColor);
    t.Field("blinkDuration", &Highlight::blinkDuration);
  }

 private:
  engine::Color start_ = engine::Color::White();
  float elapsed_ = 0;
  bool hasMaterial_ = false;
};
