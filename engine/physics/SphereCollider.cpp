/*
 * Describes the sphere in object space for the physics shape, and answers world-space queries from
 * one world centre and radius. The stored radius may be negative, so the code here works with its
 * absolute value.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/RoundMesh.h"

namespace engine {

ENGINE_REGISTER_TYPE(SphereCollider, "SphereCollider");

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = std::abs(radius_);
  return s;
}

glm::vec3 SphereCollider::worldCenter() const { return transform().TransformPoint(center_); }

float SphereCollider::worldRadius() const {
  const glm::vec3 s = glm::abs(transform().lossyScale());
  // Radius -0.5 under scale (1, -3, 2) gives 0.5 x 3 = 1.5.
  return std::abs(radius_) * std::max({s.x, s.y, s.z});
}

Aabb SphereCollider::LocalBounds() const { return {center_, glm::vec3(std::abs(radius_))}; }

Aabb SphereCollider::bounds() const { return {worldCenter(), glm::vec3(worldRadius())}; }

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& position) const {
  const glm::vec3 c = worldCenter();
  const float r = worldRadius();
  const glm::vec3 d = position - c;
  const float len = glm::length(d);
  // Also catches a point exactly at the centre, so the division below never sees a zero length.
  if (len <= r) return position;
  return c + d * (r / len);
}

void SphereCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  const glm::vec3 c = worldCenter();
  AppendRoundMesh(c, c, worldRadius(), vertices, indices);
}

}  // namespace engine
