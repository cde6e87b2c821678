/*
 * Converts between quaternions and Euler angles, and moves placements between an object's own
 * frame and the world's. The world-space setters translate their value into the parent's frame and
 * end in the local setters, which store it and call Changed(). Reads go through Placement(), whose
 * Rebuild() climbs to the nearest ancestor that is still fresh and works back down.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 below, while 725 gives 5.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 in float when 360 is added, which would
  // fall outside [0, 360).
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
  // Written as a negated test so that a NaN length also takes this exit, before the division.
  if (!(len > 0) || !std::isfinite(len)) return glm::vec3(0);
  glm::quat q = q_in / len;
  glm::vec3 f = q * glm::vec3(0, 0, 1);
  glm::vec3 r = q * glm::vec3(1, 0, 0);
  glm::vec3 u = q * glm::vec3(0, 1, 0);
  float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
  float yaw, roll;
  // Looking straight up or down, yaw and roll turn about the same axis and f.x and f.z nearly
  // vanish. Roll is fixed at 0 and the whole turn is read from the right vector.
  if (std::abs(f.y) > 0.99999f) {
    roll = 0;
    yaw = std::atan2(-r.z, r.x);
  } else {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

void Transform::Rebuild() const {
  WorldPlacement& p = placement_;
  const GameObject* parent_object = owner_.parent();
  const WorldPlacement* up = parent_object ? &parent_object->transform().Placement() : nullptr;
  const glm::mat4 local = glm::translate(glm::mat4(1), local_position_) * glm::mat4_cast(local_rotation_) *
                          glm::scale(glm::mat4(1), local_scale_);
  if (up) {
    p.local_to_world = up->local_to_world * local;
    p.position = glm::vec3(up->local_to_world * glm::vec4(local_position_, 1));
    p.rotation = up->rotation * local_rotation_;
    // A plain product per axis, which cannot show the skew of a stretched parent over a turned
    // child; only the matrix carries that.
    p.lossy_scale = up->lossy_scale * local_scale_;
  } else {
    p.local_to_world = local;
    p.position = local_position_;
    p.rotation = local_rotation_;
    p.lossy_scale = local_scale_;
  }
  p.has_inverse = false;
  stale_ = false;
}

void Transform::Changed() {
  World& world = owner_.world();
  // Listed but not stale means it was read since: mark it and its children again, without a second
  // entry in the list.
  if (listed_round_ == world.moved_round_) {
    if (stale_) return;  // and so is everything below, listed in this round too
  } else {
    listed_round_ = world.moved_round_;
    world.moved_.push_back(&owner_);
  }
  stale_ = true;
  for (GameObject* child : owner_.children()) child->transform().Changed();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
  if (position == local_position_) return;
  local_position_ = position;
  Changed();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
  if (rotation == local_rotation_) return;
  local_rotation_ = rotation;
  Changed();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
  if (scale == local_scale_) return;
  local_scale_ = scale;
  Changed();
}

glm::mat4 Transform::worldToLocalMatrix() const {
  // Called for its side effect: a rebuild clears has_inverse, so it has to come before the test.
  Placement();
  WorldPlacement& p = placement_;
  if (!p.has_inverse) {
    p.world_to_local = glm::inverse(p.local_to_world);
    p.has_inverse = true;
  }
  return p.world_to_local;
}

void Transform::SetPosition(const glm::vec3& world) {
  if (GameObject* p = owner_.parent()) SetLocalPosition(p->transform().InverseTransformPoint(world));
  else SetLocalPosition(world);
}

void Transform::SetRotation(const glm::quat& world) {
  glm::quat w = glm::length(world) > 0 ? glm::normalize(world) : glm::quat(1, 0, 0, 0);
  if (GameObject* p = owner_.parent()) SetLocalRotation(glm::normalize(glm::inverse(p->transform().rotation()) * w));
  else SetLocalRotation(w);
}

void Transform::SetForward(const glm::vec3& direction) {
  float len = glm::length(direction);
  if (!(len > 1e-6f)) return;
  glm::vec3 f = direction / len;
  // Yaw and pitch only: forward decides, the object stays upright.
  float yaw = std::atan2(f.x, f.z);
  // Positive pitch looks down, hence the minus: a direction of (0, -1, 0) gives 90 degrees.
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
