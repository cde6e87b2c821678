#include "engine/core/Transform.h"

#include <cmath>
#include <cstring>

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

namespace {
uint64_t g_placement_version = 0;
}  // namespace

const Transform::WorldPlacement& Transform::Placement() const {
  WorldPlacement& p = placement_;
  const WorldPlacement* up = nullptr;
  if (p.version != 0) {
    // The parent is the one it was built under (a change of parent clears the version).
    up = p.parent ? &p.parent->Placement() : nullptr;
    // Bit for bit: cheaper than float compares, and a NaN stays cached rather than rebuilt each read.
    if ((!up || p.parent_version == up->version) &&
        std::memcmp(&p.local_position, &local_position_, sizeof(glm::vec3)) == 0 &&
        std::memcmp(&p.local_rotation, &local_rotation_, sizeof(glm::quat)) == 0 &&
        std::memcmp(&p.local_scale, &local_scale_, sizeof(glm::vec3)) == 0)
      return p;
  } else {
    GameObject* parent_object = owner_.parent();
    p.parent = parent_object ? &parent_object->transform() : nullptr;
    up = p.parent ? &p.parent->Placement() : nullptr;
  }
  const glm::mat4 local = glm::translate(glm::mat4(1), local_position_) * glm::mat4_cast(local_rotation_) *
                          glm::scale(glm::mat4(1), local_scale_);
  if (up) {
    p.local_to_world = up->local_to_world * local;
    p.position = glm::vec3(up->local_to_world * glm::vec4(local_position_, 1));
    p.rotation = up->rotation * local_rotation_;
    p.lossy_scale = up->lossy_scale * local_scale_;
  } else {
    p.local_to_world = local;
    p.position = local_position_;
    p.rotation = local_rotation_;
    p.lossy_scale = local_scale_;
  }
  p.local_position = local_position_;
  p.local_rotation = local_rotation_;
  p.local_scale = local_scale_;
  p.parent_version = up ? up->version : 0;
  p.version = ++g_placement_version;
  p.has_inverse = false;
  return p;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  Placement();
  WorldPlacement& p = placement_;
  if (!p.has_inverse) {
    p.world_to_local = glm::inverse(p.local_to_world);
    p.has_inverse = true;
  }
  return p.world_to_local;
}

glm::vec3 Transform::position() const { return Placement().position; }

void Transform::SetPosition(const glm::vec3& world) {
  if (GameObject* p = owner_.parent()) local_position_ = p->transform().InverseTransformPoint(world);
  else local_position_ = world;
}

glm::quat Transform::rotation() const { return Placement().rotation; }

void Transform::SetRotation(const glm::quat& world) {
  glm::quat w = glm::length(world) > 0 ? glm::normalize(world) : glm::quat(1, 0, 0, 0);
  if (GameObject* p = owner_.parent()) local_rotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * w);
  else local_rotation_ = w;
}

glm::vec3 Transform::lossyScale() const { return Placement().lossy_scale; }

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
