#pragma once
// The colony's touches, read once a frame: one finger dragged farther than min_swipe_distance
// pans the view (pan_value; not in build mode, where the finger carries the preview), two
// fingers pinch to zoom (zoom_value, spreading positive), and a
// finger lifted without having dragged is a tap: the world click of TheControls at that point,
// on what the pointer's ray hits first (without TheControls the tap only selects that).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class TheControlsMobile : public engine::Component {
 public:
  float move_speed = 20;
  float zoom_speed = 10;
  float min_swipe_distance = 10;  // pixels

  glm::vec2 pan_value{0.0f};
  float zoom_value = 0;
  glm::vec2 touch_start_position{0.0f};  // pixels
  bool is_dragging = false;

  static engine::PerWorld<engine::Ref<TheControlsMobile>> instance;
  // The instance; when unset, the scene's TheControlsMobile, cached. nullptr without one.
  static TheControlsMobile* Get();

  glm::vec2 GetTouchMove() const { return pan_value; }
  float GetTouchZoom() const { return zoom_value; }

  // After TheControls, whose world click a tap is.
  int ExecutionOrder() const override { return -899; }
  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("move_speed", &TheControlsMobile::move_speed);
    t.Field("zoom_speed", &TheControlsMobile::zoom_speed);
    t.Field("min_swipe_distance", &TheControlsMobile::min_swipe_distance);
  }

 private:
  void Tap(const glm::vec2& screen);
};

}  // namespace Quarrow
