/*
 * Fits a sprite to the camera's view by comparing the sprite's world size with the view's size. It
 * measures once, on the first frame, so later changes of camera or window shape are not followed.
 * Each missing requirement is logged and leaves the object as it was.
 */
#include "shell/BackgroundScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_TYPE(BackgroundScaler, "BackgroundScaler");

void BackgroundScaler::OnFirstFrame() {
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  if (!sprite) {
    engine::Log::Error("BackgroundScaler on " + gameObject().name() + " needs a SpriteRenderer on its object");
    return;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Error("BackgroundScaler on " + gameObject().name() + " found no camera");
    return;
  }
  const engine::Bounds bounds = sprite->bounds();
  const float width = bounds.max.x - bounds.min.x, height = bounds.max.y - bounds.min.y;
  // Both sizes are divisors below; the negated test also catches NaN.
  if (!(width > 0) || !(height > 0)) {
    engine::Log::Error("BackgroundScaler on " + gameObject().name() + ": the sprite has no size");
    return;
  }
  // The orthographic size is half the view's height: a size of 5 with an aspect of 1.6 gives a
  // view 16 wide and 10 high.
  const float viewHeight = 2 * camera->orthographic_size;
  const float viewWidth = viewHeight * camera->effectiveAspect();
  const glm::vec3 at = camera->transform().position();
  transform().SetPosition({at.x, at.y, 0});
  // The world size already carries the current scale; at scale 1 this is view / sprite size.
  const glm::vec3 scale = transform().localScale();
  // Each axis is fitted on its own, so the picture's proportions may change. For example, a sprite
  // 4 wide at scale 2 in a view 16 wide gets 2 * 16 / 4 = 8.
  transform().SetLocalScale({scale.x * viewWidth / width, scale.y * viewHeight / height, 1});
}
