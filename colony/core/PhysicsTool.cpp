/*
 * Wraps the engine's raycasts into ground and floor queries and turns layer numbers into mask
 * bits. The ground methods share CastDown; the floor methods go through RaycastCollisionLayer,
 * which takes both direction and reach from one vector. Position outputs are written on a miss
 * too, so callers must go by the returned bool, not by the position.
 */
#include "colony/core/PhysicsTool.h"

#include "engine/physics/Physics.h"

namespace Quarrow {
namespace {

using engine::Physics;
using engine::QueryTriggers;

bool CastDown(const glm::vec3& pos, float max_y, engine::LayerMask mask, QueryTriggers triggers,
              engine::RaycastHit& hit) {
  // With pos.y 3 and max_y 10 the ray runs from height 13 down to -7, so ground up to max_y above
  // or below the point is found.
  const glm::vec3 origin = pos + glm::vec3(0, max_y, 0);
  return Physics::Raycast(origin, glm::vec3(0, -1, 0), 2 * max_y, mask, triggers, hit);
}

}  // namespace

bool PhysicsTool::FindGroundPosition(const glm::vec3& pos, engine::LayerMask ground_layer, glm::vec3& ground_pos,
                                     float max_y) {
  engine::RaycastHit hit;
  const bool found = CastDown(pos, max_y, ground_layer, QueryTriggers::Ignore, hit);
  ground_pos = found ? hit.point : glm::vec3(0.0f);
  return found;
}

bool PhysicsTool::FindGroundPosition(const glm::vec3& pos, glm::vec3& ground_pos, float max_y) {
  return FindGroundPosition(pos, engine::kAllLayers, ground_pos, max_y);
}

bool PhysicsTool::FindGroundPositionObstacle(const glm::vec3& pos, engine::LayerMask ground_layer,
                                             glm::vec3& ground_pos, bool ignore_trigger, float max_y) {
  engine::RaycastHit hit;
  const bool found = CastDown(pos, max_y, engine::kAllLayers,
                              ignore_trigger ? QueryTriggers::Ignore : QueryTriggers::Collide, hit);
  ground_pos = found ? hit.point : glm::vec3(0.0f);
  // The position is already written here, so an obstacle reports false but still leaves its point.
  if (!found || !hit.game_object) return false;
  return (ground_layer & LayerToLayerMask(hit.game_object->layer())) != 0;
}

glm::vec3 PhysicsTool::RaycastFloorPos(const glm::vec3& pos, const glm::vec3& dir, engine::LayerMask floor) {
  glm::vec3 fpos;
  if (RaycastFloorPos(pos, dir, floor, fpos)) return fpos;
  // Without a floor collider, the ground plane at height 0 stands in.
  if (dir.y != 0.0f) {
    // From height 10 with dir.y -2, t is 5: five lengths of dir reach the plane. A negative t
    // would lie behind the start.
    const float t = -pos.y / dir.y;
    if (t > 0.0f) return pos + dir * t;
  }
  return glm::vec3(0.0f);
}

bool PhysicsTool::RaycastFloorPos(const glm::vec3& pos, const glm::vec3& dir, engine::LayerMask floor,
                                  glm::vec3& fpos) {
  engine::RaycastHit hit;
  if (RaycastCollisionLayer(pos, dir, floor, hit)) {
    fpos = hit.point;
    return true;
  }
  fpos = pos;
  return false;
}

bool PhysicsTool::RaycastCollisionLayer(const glm::vec3& pos, const glm::vec3& dir, engine::LayerMask layer,
                                        engine::RaycastHit& hit) {
  const float length = glm::length(dir);
  // Rejects a zero direction, which could not be normalized below; written this way round, the
  // test rejects NaN too.
  if (!(length > 0.0f)) return false;
  return Physics::Raycast(pos, dir / length, length, layer, QueryTriggers::Ignore, hit);
}

engine::LayerMask PhysicsTool::LayerToLayerMask(int layer) {
  // The mask keeps the shift within 0 to 31: layer 33 gives bit 1.
  return engine::LayerMask{1} << (static_cast<unsigned>(layer) & 31u);
}

bool PhysicsTool::IsLayerInLayerMask(int layer, engine::LayerMask mask) {
  return static_cast<int32_t>(LayerToLayerMask(layer) & mask) > 0;
}

}  // namespace Quarrow
