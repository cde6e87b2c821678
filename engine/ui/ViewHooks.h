#pragma once
// What the canvas needs from the 3D side, set by whoever owns it so the canvas does not depend
// on the renderer or on physics: the main camera's projection (world-space canvases, world <->
// canvas conversion) and the pointer ray cast against world colliders (pointer events on world
// objects). Unset hooks simply switch those features off.
#include <functional>
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

struct ScreenRay {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
};

struct WorldPointerHit {
  GameObject* object = nullptr;  // the collider's object
  glm::vec3 point{0};
  float distance = 0;
};

struct ViewHooks {
  // Screen point (pixels, origin bottom-left) of a world point; z is the distance in front of
  // the camera. nullopt behind the camera.
  std::function<std::optional<glm::vec3>(World&, const glm::vec3& world)> world_to_screen;
  // The main camera's ray through a screen point.
  std::function<std::optional<ScreenRay>(World&, const glm::vec2& screen)> screen_ray;
  // The nearest world collider along a ray (physics sets it); the canvas casts the camera's ray
  // through the pointer with it.
  std::function<std::optional<WorldPointerHit>(World&, const ScreenRay& ray)> raycast_ray;
  // The nearest world collider under a screen point, when the owner wants to choose the camera
  // or the layers itself; it takes the place of raycast_ray.
  std::function<std::optional<WorldPointerHit>(World&, const glm::vec2& screen)> raycast_world;
};

// Process-wide; set from the owners' static initialisers or their system's construction.
ViewHooks& GetViewHooks();

}  // namespace engine::ui
