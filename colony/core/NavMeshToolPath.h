#pragma once
// One path request of NavMeshTool and its answer.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Quarrow {

struct NavMeshToolPath {
  glm::vec3 from{0.0f};   // start point asked for
  glm::vec3 to{0.0f};     // end point asked for
  int32_t layerMask = 0;  // navigation areas the path may use
  float max_dist = 0;     // how far from `from` and `to` the nearest mesh points may lie
  bool completed = false;  // the request was processed
  bool success = false;    // a complete or partial path was found
  // The corners in walking order; empty when no path could be made or an end is off the mesh.
  std::vector<glm::vec3> path;

  // The last corner, or `to` when there are none.
  glm::vec3 GetDestination() const { return path.empty() ? to : path.back(); }
};

}  // namespace Quarrow
