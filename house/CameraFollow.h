#pragma once
// A camera that keeps a fixed offset from the player, every frame; nothing without a player.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerTransform;
  glm::vec3 offset{0.0f};

  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("playerTransform", &CameraFollow::playerTransform);
    t.Field("offset", &CameraFollow::offset);
  }
};
