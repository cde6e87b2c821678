/*
 * Finds the surface below or above a point with one downward ray. One search sees only the ground
 * layers, so it passes through anything else; the other stops at the first surface of any layer
 * and then asks whether that is ground.
 */
#include "colony/world/GroundQuery.h"

#include <cstdint>

#include "engine/physics/Physics.h"

namespace Quarrow {

namespace {
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);
}

bool GroundQuery::FindGroundPosition(const glm::vec3& pos, engine::LayerMask ground_layer, glm::vec3& ground_pos,
                                     float max_y) {
  engine::RaycastHit hit;
  // The ray reaches as far below `pos` as it starts above it: at height 2 with `max_y` 10 it runs
  // from 12 down to -8.
  const glm::vec3 from = pos + glm::vec3(0.0f, max_y, 0.0f);
  if (engine::Physics::Raycast(from, kDown, 2.0f * max_y, ground_layer, engine::QueryTriggers::Ignore, hit)) {
    ground_pos = hit.point;
    return true;
  }
  ground_pos = glm::vec3(0.0f);
  return false;
}

bool GroundQuery::FindGroundPositionObstacle(const glm::vec3& pos, engine::LayerMask ground_layer, glm::vec3& ground_pos,
                                             bool ignore_trigger, float max_y) {
  engine::RaycastHit hit;
  const glm::vec3 from = pos + glm::vec3(0.0f, max_y, 0.0f);
  const auto triggers = ignore_trigger ? engine::QueryTriggers::Ignore : engine::QueryTriggers::Collide;
  if (!engine::Physics::Raycast(from, kDown, 2.0f * max_y, engine::kAllLayers, triggers, hit)) {
    ground_pos = glm::vec3(0.0f);
    return false;
  }
  // Set before the layer is judged, so a false result can still carry the point of an obstacle;
  // only a miss gives zero.
  ground_pos = hit.point;
  const engine::GameObject* object = hit.game_object.get();
  if (!object) return false;
  // Read as a signed number, the top layer's bit never counts.
  const auto bit = static_cast<int32_t>(engine::MaskOf(object->layer()) & ground_layer);
  return bit > 0;
}

}  // namespace Quarrow
