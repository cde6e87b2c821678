#pragma once
// The player shoves loose furniture: a bump into an object tagged "Movable" with a rigid body
// pushes it away horizontally with an impulse of `pushForce`, and plays a random bump sound at
// most once per `kSoundCooldown` seconds.
#include "engine/core/Component.h"

class PlayerCollision : public engine::Component {
 public:
  static constexpr float kSoundCooldown = 1.5f;  // seconds
  static constexpr const char* kMovableTag = "Movable";

  float pushForce = 10;  // impulse, mass x units per second
  float soundTimer = 0;  // run-time: seconds until the next bump may sound

  void OnUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("pushForce", &PlayerCollision::pushForce);
  }
};
