/*
 * Turns each frame's touches into a pan vector, a zoom amount or a tap. OnUpdate works the two
 * values out afresh every frame, while the start point and the drag flag carry over between frames
 * and decide whether a lifted finger still counts as a tap. Tap looks up what lies under the
 * finger and hands it to TheControls.
 */
#include "colony/input/TheControlsMobile.h"

#include "colony/input/TheControls.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheControlsMobile, "TheControlsMobile");

engine::PerWorld<engine::Ref<TheControlsMobile>> TheControlsMobile::instance;

TheControlsMobile* TheControlsMobile::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull())
      instance.Reset(world->FindObjectOfType<TheControlsMobile>());
  return instance.get();
}

void TheControlsMobile::OnCreate() { instance.Reset(this); }

void TheControlsMobile::OnRemove() {
  // Clears the slot only while it still holds this object, so another instance that has taken it
  // stays registered.
  if (instance.get() == this) instance.Reset();
}

void TheControlsMobile::OnUpdate() {
  using engine::Input;
  // Reset before the touches are read, so a frame with no finger, or with three, reports no
  // movement.
  zoom_value = 0;
  pan_value = glm::vec2(0.0f);
  const float height = float(engine::Screen::height());
  if (Input::touchCount() == 1) {
    const engine::Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        touch_start_position = touch.position;
        is_dragging = false;
        break;
      case engine::TouchPhase::Moved:
        // Measured from where the finger landed, not from the last frame. A finger that comes back
        // within the distance stops panning, but is_dragging stays set and its lift is no tap.
        if (glm::distance(touch.position, touch_start_position) > min_swipe_distance) {
          is_dragging = true;
          // While a preview is placed the finger carries it (TheControls), the view stays.
          const TheControls* controls = TheControls::Get();
          if (controls && controls->GetSelectMode() == SelectMode::Build) break;
          // Divided by the screen height: at speed 20, 54 pixels on a 1080 pixel high screen give
          // 1.0.
          pan_value = move_speed * glm::vec2(touch.delta_position.x, -touch.delta_position.y) / height;
        }
        break;
      case engine::TouchPhase::Ended:
        if (!is_dragging) Tap(touch.position);
        break;
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Canceled: break;
    }
  } else if (Input::touchCount() == 2) {
    const engine::Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    const float now = glm::distance(a.position, b.position);
    // Last frame's finger distance, rebuilt from the deltas, so no pinch state has to be stored.
    const float before = glm::distance(a.position - a.delta_position, b.position - b.delta_position);
    zoom_value = zoom_speed * (now - before) / height;
    // A pinch is no tap when one finger lifts.
    is_dragging = true;
  }
}

void TheControlsMobile::Tap(const glm::vec2& screen) {
  Selectable* target = nullptr;
  if (engine::Camera* camera = engine::Camera::main()) {
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec3(screen, 0.0f));
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity,
                                 engine::Physics::kDefaultRaycastLayers, engine::QueryTriggers::Collide, hit))
      if (engine::GameObject* object = hit.game_object.get()) target = object->GetComponent<Selectable>();
  }
  if (target && !target->isActiveAndEnabled()) target = nullptr;
  if (TheControls* controls = TheControls::Get()) {
    controls->ClickWorld(screen, target);
    return;
  }
  if (target) target->Select();
}

}  // namespace Quarrow
