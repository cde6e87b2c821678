#pragma once
// A sphere around `center` (object space). Its radius grows with the largest axis of the object's
// scale, so it stays round.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center) { SetShapeField(center_, center); }
  float radius() const { return radius_; }
  void SetRadius(float radius) { SetShapeField(radius_, radius); }

  // In world space.
  glm::vec3 worldCenter() const;
  float worldRadius() const;

  ColliderShape shape() const override;
  Aabb bounds() const override;
  glm::vec3 ClosestPoint(const glm::vec3& position) const override;
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Collider::Describe(t);
    t.Field("center", &SphereCollider::center_);
    t.Field("radius", &SphereCollider::radius_);
  }

 protected:
  Aabb LocalBounds() const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
