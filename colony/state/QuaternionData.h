#pragma once
// A rotation as the world state stores it. A fresh record holds 0,0,0,0, which is no rotation at
// all; it converts to the identity so that nothing downstream turns it into NaN.
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace Quarrow {

struct QuaternionData {
  float x = 0, y = 0, z = 0, w = 0;

  QuaternionData() = default;
  QuaternionData(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit QuaternionData(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
  // The zero quaternion (and any non-finite one) gives the identity rotation.
  glm::quat ToRotation() const;
  // "[x, y, z, w]"
  std::string ToString() const;

  bool operator==(const QuaternionData&) const = default;
};

}  // namespace Quarrow
