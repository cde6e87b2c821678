/*
 * Reduces the capsule to a world-space segment and a radius, from which the bounds, the nearest
 * point and the navigation mesh are all worked out. WorldSegment is the one place where scale and
 * rotation are applied to it, so a change there reaches all three; shape() and LocalBounds stay in
 * object space.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/RoundMesh.h"

namespace engine {

ENGINE_REGISTER_TYPE(CapsuleCollider, "CapsuleCollider");

namespace {
// Any direction outside 0 to 2 is taken as y, which also keeps the vector indexing below in range.
int Axis(int direction) { return direction >= 0 && direction <= 2 ? direction : 1; }
}  // namespace

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = std::abs(radius_);
  s.height = std::abs(height_);
  s.direction = Axis(direction_);
  return s;
}

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b, float& world_radius) const {
  const int axis = Axis(direction_);
  const glm::vec3 s = glm::abs(transform().lossyScale());
  // The two axes across the capsule, for y these are z and x. The larger scale wins, because the
  // cross-section stays round under uneven scale.
  world_radius = std::abs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5, and
  // the caps reach on to 1. A capsule shorter than its width gives 0, a sphere.
  const float half = std::max(std::abs(height_) * s[axis] * 0.5f - world_radius, 0.0f);
  glm::vec3 local_axis(0);
  local_axis[axis] = 1;
  const glm::vec3 dir = transform().rotation() * local_axis;
  const glm::vec3 c = transform().TransformPoint(center_);
  a = c - dir * half;
  b = c + dir * half;
}

Aabb CapsuleCollider::LocalBounds() const {
  const int axis = Axis(direction_);
  glm::vec3 e(std::abs(radius_));
  e[axis] = std::max(std::abs(height_) * 0.5f, std::abs(radius_));
  return {center_, e};
}

Aabb CapsuleCollider::bounds() const {
  glm::vec3 a, b;
  float r;
  WorldSegment(a, b, r);
  // The box around the two cap spheres, which fits a turned capsule closer than the turned corners
  // of LocalBounds would.
  return Aabb::FromMinMax(glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r));
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& position) const {
  glm::vec3 a, b;
  float r;
  WorldSegment(a, b, r);
  const glm::vec3 c = ClosestOnSegment(a, b, position);
  const glm::vec3 d = position - c;
  const float len = glm::length(d);
  if (len <= r) return position;
  // len is greater than the non-negative r here, so it isn't zero. The point lies r from the
  // segment, towards `position`.
  return c + d * (r / len);
}

void CapsuleCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  glm::vec3 a, b;
  float r;
  WorldSegment(a, b, r);
  AppendRoundMesh(a, b, r, vertices, indices);
}

}  // namespace engine
