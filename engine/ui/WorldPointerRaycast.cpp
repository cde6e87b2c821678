// World colliders under the pointer: the canvas casts the main camera's ray through the pointer
// and physics answers with the nearest collider (on every layer but "Ignore Raycast").
#include "engine/physics/Physics.h"
#include "engine/ui/ViewHooks.h"

namespace engine::ui {
namespace {

const bool kRegistered = [] {
  GetViewHooks().raycast_ray = [](World&, const ScreenRay& ray) -> std::optional<WorldPointerHit> {
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                          QueryTriggers::Collide, hit))
      return std::nullopt;
    GameObject* object = hit.game_object.get();
    if (!object) return std::nullopt;
    return WorldPointerHit{object, hit.point, hit.distance};
  };
  return true;
}();

}  // namespace
}  // namespace engine::ui
