#pragma once
// A camera above and behind its target, tilted down by `angle` degrees, easing towards its place
// by `smoothSpeed` of the way each frame (not scaled by time) and looking at the target, after
// every frame's updates. Without a target it warns "Camera target is not set!" each frame.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class TopDownFollowCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float height = 10;
  float distance = 5;
  float angle = 45;  // degrees about the x axis
  float smoothSpeed = 0.125f;

  void OnFirstFrame() override;
  void OnLateUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("target", &TopDownFollowCamera::target);
    t.Field("height", &TopDownFollowCamera::height);
    t.Field("distance", &TopDownFollowCamera::distance);
    t.Field("angle", &TopDownFollowCamera::angle);
    t.Field("smoothSpeed", &TopDownFollowCamera::smoothSpeed);
  }

 private:
  glm::vec3 offset_{0.0f};
};
