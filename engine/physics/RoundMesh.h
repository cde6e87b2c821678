#pragma once
// A coarse triangle surface of a capsule between the cap centres `a` and `b` (a sphere when they
// meet), front faces counter-clockwise seen from outside; for baking navigation from round colliders.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

void AppendRoundMesh(const glm::vec3& a, const glm::vec3& b, float radius, std::vector<glm::vec3>& vertices,
                     std::vector<int>& indices);

// The point of segment a-b nearest to `p`.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

}  // namespace engine
