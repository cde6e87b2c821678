/*
 * Stores boxes as centre and half extents but grows them through their corners, with FromMinMax as
 * the way back that puts swapped corners in order.
 */
#include "engine/physics/Aabb.h"

namespace engine {

Aabb Aabb::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
  const glm::vec3 lo = glm::min(min, max), hi = glm::max(min, max);
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Aabb::Contains(const glm::vec3& p) const {
  const glm::vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Aabb::Intersects(const Aabb& o) const {
  // Touching boxes count: half extents 1 and 2 with centres 3 apart still meet.
  const glm::vec3 d = glm::abs(center - o.center), r = extents + o.extents;
  return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

glm::vec3 Aabb::ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }

// A default box is the point at the origin, not an empty box, so start from a first real point or
// the origin is included.
void Aabb::Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Aabb::Encapsulate(const Aabb& o) { *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }

}  // namespace engine
