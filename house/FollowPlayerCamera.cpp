/*
 * Eases the camera towards a point at a fixed offset from the player, then turns it from its new
 * place. The offset is taken from height and distance once, on the first frame, so changing them
 * later does not move the camera.
 */
#include "house/FollowPlayerCamera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_TYPE(FollowPlayerCamera, "FollowPlayerCamera");

void FollowPlayerCamera::OnFirstFrame() { offset_ = glm::vec3(0, height, -distance); }

void FollowPlayerCamera::OnLateUpdate() {
  engine::GameObject* player = playerTransform.get();
  if (!player) return;
  const float dt = engine::Time::deltaTime();
  const glm::vec3 target = player->transform().position();
  const glm::vec3 here = transform().position();
  // At speed 0.5 and a frame of 0.02 s it covers 1% of the gap; the clamp stops a long frame from
  // overshooting.
  transform().SetPosition(here + (target + offset_ - here) * std::clamp(positionSmoothSpeed * dt, 0.0f, 1.0f));
  const glm::vec3 look = target - transform().position();
  // With the camera on the player there is no direction to look in, so the rotation is kept.
  if (glm::length(look) < 0.00001f) return;
  // The camera's own look-at turn, then blended from where it was.
  const glm::quat from = transform().rotation();
  transform().LookAt(target);
  const glm::quat to = transform().rotation();
  transform().SetRotation(glm::slerp(from, to, std::clamp(rotationSmoothSpeed * dt, 0.0f, 1.0f)));
}
