/*
 * Widens a sprite object to the camera's view by multiplying its x scale by view width over sprite
 * width.
 */
#include "shell/LevelScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/window/Screen.h"

ENGINE_REGISTER_TYPE(LevelScaler, "LevelScaler");

void LevelScaler::ScaleLevel() {
  engine::GameObject* target = level.get();
  auto* sprite = target ? target->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!sprite) {
    engine::Log::Error("LevelScaler on " + gameObject().name() + " needs a level with a SpriteRenderer");
    return;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Error("LevelScaler on " + gameObject().name() + " found no camera");
    return;
  }
  const engine::Bounds bounds = sprite->bounds();
  const float width = bounds.max.x - bounds.min.x;
  // Written as a negation so that a NaN width is refused as well as zero, before the division
  // below.
  if (!(width > 0)) {
    engine::Log::Error("LevelScaler on " + gameObject().name() + ": the level's sprite has no width");
    return;
  }
  // The casts keep the fraction: 1920 by 1080 gives 1.78, where integer division would give 1.
  // With an orthographic_size of 5 the view is 17.8 wide, so a sprite 8.9 wide has its x scale
  // doubled.
  const float screenRatio = float(engine::Screen::width()) / float(engine::Screen::height());
  const float viewWidth = screenRatio * 2 * camera->orthographic_size;
  glm::vec3 scale = target->transform().localScale();
  scale.x *= viewWidth / width;
  target->transform().SetLocalScale(scale);
}
