#pragma once
// The geometry a collider asks the physics world to build, in its object's local space before the
// object's scale. Equal descriptions mean the built shape can stay as it is.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh, Heightfield };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // box: full size; heightfield: x extent, height scale, z extent
  float radius = 0.5f;
  float height = 2.0f;   // capsule: end to end, caps included
  int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
  bool convex = false;   // mesh: use the hull of its vertices
  uint64_t data_version = 0;  // mesh and heightfield samples; bumped when they are replaced

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
