/*
 * Answers queries without a mesh by echoing the given points, counting refused requests too and
 * looking only at bit 0 of the area mask.
 */
#include "engine/navigation/StraightLineNavigator.h"

#include <cmath>

namespace engine {

bool StraightLineNavigator::SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas,
                                           NavHit& hit) {
  ++samples;
  // The negated comparison also refuses a NaN distance, and one NaN or infinite coordinate makes
  // the whole sum non-finite. `hit` is left untouched then.
  if (!(max_distance >= 0) || !(areas & 1u) || !std::isfinite(position.x + position.y + position.z)) return false;
  hit = {position, 0.0f, 0};
  return true;
}

NavPathStatus StraightLineNavigator::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas,
                                                   NavPath& path) {
  ++paths;
  path.corners.clear();
  path.status = NavPathStatus::Failed;
  if (!(areas & 1u)) return path.status;
  path.corners = {from, to};
  path.status = NavPathStatus::Complete;
  return path.status;
}

}  // namespace engine
