#pragma once
// The few shapes of physics query the colony needs: the ground under a point, short rays, and
// layer numbers as masks.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace Quarrow {

class PhysicsTool {
 public:
  // A ray straight down from `pos` raised by `max_y`, 2 x `max_y` long, against `ground_layer`,
  // through trigger volumes. `ground_pos` is the hit point, or the zero vector without a hit.
  static bool FindGroundPosition(const glm::vec3& pos, engine::LayerMask ground_layer, glm::vec3& ground_pos,
                                 float max_y);
  // The same on every layer.
  static bool FindGroundPosition(const glm::vec3& pos, glm::vec3& ground_pos, float max_y);
  // The same ray against every layer (trigger volumes count unless `ignore_trigger`): true only
  // when the first surface hit is on a layer of `ground_layer`, so an obstacle on the ground
  // makes it false. `ground_pos` is the hit point either way (zero vector without a hit).
  static bool FindGroundPositionObstacle(const glm::vec3& pos, engine::LayerMask ground_layer, glm::vec3& ground_pos,
                                         bool ignore_trigger, float max_y);

  // A ray from `pos` along `dir`, as long as `dir`, against `floor`, through trigger volumes: the
  // hit point; without one, where the unbounded ray meets the plane y = 0 ahead; else zero.
  static glm::vec3 RaycastFloorPos(const glm::vec3& pos, const glm::vec3& dir, engine::LayerMask floor);
  // The same ray; `fpos` is the hit point, or `pos` without a hit.
  static bool RaycastFloorPos(const glm::vec3& pos, const glm::vec3& dir, engine::LayerMask floor, glm::vec3& fpos);
  // A ray along `dir`, as long as `dir`, against `layer`, through trigger volumes.
  static bool RaycastCollisionLayer(const glm::vec3& pos, const glm::vec3& dir, engine::LayerMask layer,
                                    engine::RaycastHit& hit);

  // 1 shifted left by `layer` modulo 32.
  static engine::LayerMask LayerToLayerMask(int layer);
  // The layer's bit of `mask`, read as a signed 32-bit number, is above 0 (so layer 31 never is).
  static bool IsLayerInLayerMask(int layer, engine::LayerMask mask);
};

}  // namespace Quarrow
