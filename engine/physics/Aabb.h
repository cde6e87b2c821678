#pragma once
// An axis-aligned box in world space, as centre and half extents: collider bounds, region volumes.
#include <glm/glm.hpp>

namespace engine {

struct Aabb {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size along each axis, never negative

  static Aabb FromMinMax(const glm::vec3& min, const glm::vec3& max);

  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  // Inclusive on every face.
  bool Contains(const glm::vec3& point) const;
  bool Intersects(const Aabb& other) const;
  // The point of the box nearest to `point` (the point itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& point) const;
  void Encapsulate(const glm::vec3& point);
  void Encapsulate(const Aabb& other);
};

}  // namespace engine
