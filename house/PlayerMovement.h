#pragma once
// Walks the alarm run's player over the floor: W A S D or the arrows, or a finger held on the
// screen (away from the buttons), which walks towards where it rests as seen from the screen's
// centre. The body keeps its fall; turning follows the walk.
//
// A sibling animator gets the bool "walking" each frame; its walk clip's step events call
// PlayFootstepSound, so steps come at the clip's cadence while walking and stop with the walk.
#include "engine/core/Component.h"

class PlayerMovement : public engine::Component {
 public:
  float speed = 4;  // units per second

  // One footstep through the house's sound service.
  void PlayFootstepSound();

  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("speed", &PlayerMovement::speed);
    t.Method("PlayFootstepSound", &PlayerMovement::PlayFootstepSound);
  }
};
