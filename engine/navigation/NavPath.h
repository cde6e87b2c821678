#pragma once
// The answer to a path request: how far it gets and the corners to walk through.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class NavPathStatus {
  Complete,  // reaches the target
  Partial,   // ends as near the target as the mesh allows (cut off, or the search was bounded)
  Failed,    // no path: an end is off the mesh, or there is no mesh
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Failed;
  // In walking order, from the start to the end point; empty when the request failed.
  std::vector<glm::vec3> corners;
};

}  // namespace engine
