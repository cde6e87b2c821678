#pragma once
// How far a camera's view reaches past a rectangle of the ground (the plane y = 0, x and z): the
// four corners of the view are followed to the ground, and each one counts the distance by which
// it lands outside the rectangle; a corner at or above the horizon (it would show the sky past
// the ground's edge) counts far more, growing as it rises. 0: the whole view is over the ground.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Quarrow {

struct GroundRect {
  glm::vec2 min{0.0f}, max{0.0f};  // x and z
  bool IsSet() const { return max.x > min.x && max.y > min.y; }
};

// `rotation` is the camera's (it looks along its local +z), `field_of_view` vertical in degrees,
// `aspect` width over height.
float ViewOutside(const glm::vec3& position, const glm::quat& rotation, float field_of_view, float aspect,
                  const GroundRect& ground);

}  // namespace Quarrow
