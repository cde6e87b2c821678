#pragma once
// A camera that eases after the player: `height` above and `distance` behind (along -z), moving
// `positionSmoothSpeed` x dt of the way and turning towards the player by `rotationSmoothSpeed`
// x dt of a spherical blend, after every frame's updates.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class FollowPlayerCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerTransform;
  float height = 10;
  float distance = 5;
  float positionSmoothSpeed = 0.5f;
  float rotationSmoothSpeed = 0.5f;

  void OnFirstFrame() override;
  void OnLateUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("playerTransform", &FollowPlayerCamera::playerTransform);
    t.Field("height", &FollowPlayerCamera::height);
    t.Field("distance", &FollowPlayerCamera::distance);
    t.Field("positionSmoothSpeed", &FollowPlayerCamera::positionSmoothSpeed);
    t.Field("rotationSmoothSpeed", &FollowPlayerCamera::rotationSmoothSpeed);
  }

 private:
  glm::vec3 offset_{0.0f};
};
