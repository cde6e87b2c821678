#pragma once
// A box around `center` (object space), `size` long on each axis; scales and turns with its object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  ColliderShape shape() const override;
  glm::vec3 ClosestPoint(const glm::vec3& position) const override;
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Collider::Describe(t);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
  }

 protected:
  Aabb LocalBounds() const override;
};

}  // namespace engine
