/*
 * Describes a box in object space and answers for it in world space through the object's matrix.
 * Negative sizes count as their absolute value throughout, so the physics shape, the bounds and
 * the navigation triangles agree.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider, "BoxCollider");

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = glm::abs(size_);
  return s;
}

Aabb BoxCollider::LocalBounds() const { return {center_, glm::abs(size_) * 0.5f}; }

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& position) const {
  // In the object's own frame the box is axis-aligned; scale stays in the matrix.
  const glm::mat4 to_world = transform().localToWorldMatrix();
  const glm::mat4 to_local = glm::inverse(to_world);
  // A scale of zero on an axis leaves the matrix without an inverse, and the division by a zero
  // determinant gives non-finite entries. The world bounds answer instead.
  if (!std::isfinite(to_local[0][0])) return bounds().ClosestPoint(position);
  const glm::vec3 local = glm::vec3(to_local * glm::vec4(position, 1));
  const Aabb box = LocalBounds();
  // Each axis can be clamped by itself, even under uneven scale, as long as the object's axes stay
  // perpendicular in the world.
  const glm::vec3 clamped = glm::clamp(local, box.min(), box.max());
  // Inside the box the input goes back as it came, without the rounding of a trip through both
  // matrices.
  if (clamped == local) return position;
  return glm::vec3(to_world * glm::vec4(clamped, 1));
}

void BoxCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  const Aabb box = LocalBounds();
  AppendBoxTriangles(transform().localToWorldMatrix(), box.min(), box.max(), vertices, indices);
}

}  // namespace engine
