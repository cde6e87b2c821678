#include "colony/world/GroundQuery.h"

namespace Quarrow {

bool GroundQuery::FindGroundPosition(const glm::vec3&, engine::LayerMask, glm::vec3& ground_pos, float) {
  ground_pos = glm::vec3(0.0f);
  return false;
}

bool GroundQuery::FindGroundPositionObstacle(const glm::vec3&, engine::LayerMask, glm::vec3& ground_pos, bool, float) {
  ground_pos = glm::vec3(0.0f);
  return false;
}

}  // namespace Quarrow
