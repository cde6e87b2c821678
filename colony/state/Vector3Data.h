#pragma once
// A position as the world state stores it.
#include <string>

#include <glm/vec3.hpp>

namespace Quarrow {

struct Vector3Data {
  float x = 0, y = 0, z = 0;

  Vector3Data() = default;
  Vector3Data(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit Vector3Data(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
  glm::vec3 ToVector() const { return {x, y, z}; }
  // "[x, y, z]"
  std::string ToString() const;

  bool operator==(const Vector3Data&) const = default;
};

}  // namespace Quarrow
