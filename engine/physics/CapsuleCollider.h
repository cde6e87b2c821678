#pragma once
// A capsule around `center` (object space): a cylinder with round caps, `height` long end to end
// (never shorter than its width) along the object's x, y or z axis (`direction` 0, 1 or 2).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  // The world-space segment between the centres of the two caps, and the world radius.
  void WorldSegment(glm::vec3& a, glm::vec3& b, float& world_radius) const;

  ColliderShape shape() const override;
  Aabb bounds() const override;
  glm::vec3 ClosestPoint(const glm::vec3& position) const override;
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Collider::Describe(t);
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
  }

 protected:
  Aabb LocalBounds() const override;
};

}  // namespace engine
