/*
 * Places the object from the background's present position and scale, and does nothing without a
 * background.
 */
#include "days/RelativePositionKeeper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "shell/BackgroundScaler.h"

ENGINE_REGISTER_TYPE(RelativePositionKeeper, "RelativePositionKeeper");

void RelativePositionKeeper::RepositionObject() {
  BackgroundScaler* background = backgroundScaler.get();
  if (!background) return;
  const engine::Transform& b = background->transform();
  const glm::vec3 at = b.position();
  const glm::vec3 scale = b.localScale();
  const float z = transform().position().z;
  // With the background at x 10, scale 2 and a relative x of 3, the object lands at 16.
  transform().SetPosition({at.x + scale.x * initialRelativePosition.x, at.y + scale.y * initialRelativePosition.y, z});
}
