#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  // Values a hair under 360 read back as 0 so that round trips of 0 stay 0.
  if (360.0f - d < 1e-4f) d = 0;
  return d;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q_in) {
  float len = glm::length(q_in);
  if (!(len > 0) || !std::isfinite(len)) return glm::vec3(0);
  glm::quat q = q_in / len;
  glm::vec3 f = q * glm::vec3(0, 0, 1);
  glm::vec3 r = q * glm::vec3(1, 0, 0);
  glm::vec3 u = q * glm::vec3(0, 1, 0);
  float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
  float yaw, roll;
  if (std::abs(f.y) > 0.99999f) {
    roll = 0;
    yaw = std::atan2(-r.z, r.x);
  } else {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1), localScale);
  if (GameObject* p = owner_.parent()) return p->transform().localToWorldMatrix() * local;
  return local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  if (GameObject* p = owner_.parent()) return p->transform().TransformPoint(localPosition);
  return localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  if (GameObject* p = owner_.parent()) localPosition = p->transform().InverseTransformPoint(world);
  else localPosition = world;
}

glm::quat Transform::rotation() const {
  if (GameObject* p = owner_.parent()) return p->transform().rotation() * localRotation;
  return localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  glm::quat w = glm::length(world) > 0 ? glm::normalize(world) : glm::quat(1, 0, 0, 0);
  if (GameObject* p = owner_.parent()) localRotation = glm::normalize(glm::inverse(p->transform().rotation()) * w);
  else localRotation = w;
}

glm::vec3 Transform::lossyScale() const {
  if (GameObject* p = owner_.parent()) return p->transform().lossyScale() * localScale;
  return localScale;
}

void Transform::SetForward(const glm::vec3& direction) {
  float len = glm::length(direction);
  if (!(len > 1e-6f)) return;
  glm::vec3 f = direction / len;
  // Yaw and pitch only: forward decides, the object stays upright.
  float yaw = std::atan2(f.x, f.z);
  float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
  SetRotation(QuatFromEuler(glm::degrees(glm::vec3(pitch, yaw, 0))));
}

void Transform::LookAt(const glm::vec3& world_target) { SetForward(world_target - position()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

}  // namespace engine
