#pragma once
// A capsule around `center` (object space): a cylinder with round caps, `height` long end to end
// (never shorter than its width) along the object's x, y or z axis (`direction` 0, 1 or 2).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center) { SetShapeField(center_, center); }
  float radius() const { return radius_; }
  void SetRadius(float radius) { SetShapeField(radius_, radius); }
  float height() const { return height_; }
  void SetHeight(float height) { SetShapeField(height_, height); }
  int direction() const { return direction_; }
  void SetDirection(int direction) { SetShapeField(direction_, direction); }

  // The world-space segment between the centres of the two caps, and the world radius.
  void WorldSegment(glm::vec3& a, glm::vec3& b, float& world_radius) const;

  ColliderShape shape() const override;
  Aabb bounds() const override;
  glm::vec3 ClosestPoint(const glm::vec3& position) const override;
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Collider::Describe(t);
    t.Field("center", &CapsuleCollider::center_);
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
  }

 protected:
  Aabb LocalBounds() const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
