#include "colony/input/CameraViewArea.h"

#include <algorithm>
#include <cmath>

namespace Quarrow {

namespace {

constexpr float kHorizon = -0.02f;     // a ray must point at least this far down to meet the ground
constexpr float kSkyPenalty = 1000.0f;  // a corner over the horizon, before how far it rises

}  // namespace

float ViewOutside(const glm::vec3& position, const glm::quat& rotation, float field_of_view, float aspect,
                  const GroundRect& ground) {
  const float up = std::tan(glm::radians(field_of_view) / 2);
  const float side = up * std::max(aspect, 0.01f);
  float outside = 0;
  for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
    const glm::vec3 dir = glm::normalize(rotation * glm::vec3(corner.x * side, corner.y * up, 1.0f));
    if (dir.y > kHorizon) {
      outside += kSkyPenalty * (1 + dir.y - kHorizon);
      continue;
    }
    const glm::vec3 hit = position + dir * (-position.y / dir.y);
    outside += std::max({0.0f, ground.min.x - hit.x, hit.x - ground.max.x});
    outside += std::max({0.0f, ground.min.y - hit.z, hit.z - ground.max.y});
  }
  return outside;
}

}  // namespace Quarrow
