#pragma once
// Vectors, rotations and poses between the engine's types and Bullet's. Both keep the same numbers
// in the same axes, so nothing is mirrored.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const glm::vec3& position, const glm::quat& rotation) {
  const float len = glm::length(rotation);
  const glm::quat r = len > 0 ? rotation / len : glm::quat(1, 0, 0, 0);
  return btTransform(ToBt(r), ToBt(position));
}

}  // namespace engine
