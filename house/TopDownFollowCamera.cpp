/*
 * Follows a target from a fixed offset that is worked out once on the first frame; later changes
 * to height, distance or angle do not move it.
 */
#include "house/TopDownFollowCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_TYPE(TopDownFollowCamera, "TopDownFollowCamera");

void TopDownFollowCamera::OnFirstFrame() {
  // With the defaults, (0, 0, -5) turned by 45 degrees is about (0, 3.54, -3.54); adding the
  // height gives (0, 13.54, -3.54).
  offset_ = engine::QuatFromEuler({angle, 0, 0}) * glm::vec3(0, 0, -distance) + glm::vec3(0, height, 0);
}

void TopDownFollowCamera::OnLateUpdate() {
  engine::GameObject* t = target.get();
  if (!t) {
    engine::Log::Warning("Camera target is not set!");
    return;
  }
  const glm::vec3 goal = t->transform().position() + offset_;
  const glm::vec3 here = transform().position();
  // The clamp prevents overshooting: 0 leaves the camera in place, 1 jumps to the goal.
  transform().SetPosition(here + (goal - here) * std::clamp(smoothSpeed, 0.0f, 1.0f));
  transform().LookAt(t->transform().position());
}
