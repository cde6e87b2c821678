#pragma once
// A box around `center` (object space), `size` long on each axis; scales and turns with its object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center) { SetShapeField(center_, center); }
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size) { SetShapeField(size_, size); }

  ColliderShape shape() const override;
  glm::vec3 ClosestPoint(const glm::vec3& position) const override;
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Collider::Describe(t);
    t.Field("center", &BoxCollider::center_);
    t.Field("size", &BoxCollider::size_);
  }

 protected:
  Aabb LocalBounds() const override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace engine
