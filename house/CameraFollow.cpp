/*
 * Recomputes the position from the player's each frame, so no lag or drift builds up.
 */
#include "house/CameraFollow.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_TYPE(CameraFollow, "CameraFollow");

void CameraFollow::OnUpdate() {
  if (engine::GameObject* player = playerTransform.get()) transform().SetPosition(player->transform().position() + offset);
}
