#pragma once
// The two ground searches the world objects make (interaction positions, spawn points), in one
// place until the colony's physics helpers exist.
#include <glm/glm.hpp>

#include "engine/core/Layers.h"

namespace Quarrow {

struct GroundQuery {
  // A ray straight down from `max_y` above `pos`, 2 x `max_y` long, against `ground_layer`,
  // ignoring trigger volumes; `ground_pos` the hit point, or zero; true on a hit.
  static bool FindGroundPosition(const glm::vec3& pos, engine::LayerMask ground_layer, glm::vec3& ground_pos,
                                 float max_y);
  // The same ray against every layer (trigger volumes count unless `ignore_trigger`); true only
  // when the first surface hit belongs to `ground_layer`.
  static bool FindGroundPositionObstacle(const glm::vec3& pos, engine::LayerMask ground_layer, glm::vec3& ground_pos,
                                         bool ignore_trigger, float max_y);
};

}  // namespace Quarrow
