#pragma once
// The colony's camera: it starts at a fixed pose looking at the colony from the side (along -z),
// then pans in the vertical x-y plane within [minX, maxX] x [minY, maxY] and zooms by narrowing
// the field of view, from TheControls (keys, wheel, a middle or right mouse drag) and
// TheControlsMobile (drag, pinch) added together. It never turns after the start pose, and does nothing while the application has no
// input focus. It is also where the colony's positional sounds are heard from.
#include <glm/glm.hpp>

#include "colony/input/CameraViewArea.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class TheCamera : public engine::Component {
 public:
  glm::vec3 initialPosition{-8, 4, 12};
  glm::vec3 initialRotation{0, -180, 0};  // Euler degrees
  float move_speed = 50;  // world units per second for a full-length move
  float zoom_speed = 0.1f;  // zoom units per unit of wheel or pinch
  float zoom_in_max = 0.7f;
  float zoom_out_max = 8;  // the zoom value's lower bound is its negative
  float minX = -50, maxX = 50;
  float minY = -50, maxY = 50;
  float fov_wide = kWideFieldOfView;      // degrees, fully zoomed out
  float fov_narrow = kNarrowFieldOfView;  // degrees, fully zoomed in
  // The ground the view keeps over, x and z from view_min to view_max (unset, the default:
  // anywhere): a pan or a zoom out that would show more of the world than this, or the sky past
  // its edge, is not taken.
  glm::vec2 view_min{0.0f}, view_max{0.0f};
  engine::Ref<engine::Camera> cam;  // on the same object, found at creation
  float current_zoom = 0;

  static constexpr float kWideFieldOfView = 60;    // degrees, fully zoomed out
  static constexpr float kNarrowFieldOfView = 30;  // fully zoomed in
  static constexpr float kDragFallbackDistance = 30;  // a view that never meets the ground
  static constexpr float kDragMaxDistance = 200;
  static constexpr float kViewSlack = 0.001f;

  static engine::PerWorld<engine::Ref<TheCamera>> instance;
  // The instance; when unset, the scene's first TheCamera, registered.
  static TheCamera* Get();
  // The instance's camera, or nullptr.
  static engine::Camera* GetCamera();

  // The start pose, logged.
  void ForceInitialPosition();
  // The field of view of a zoom value.
  float FieldOfViewAt(float zoom) const;
  // Where a mouse drag of `pixels` (TheControls::drag_move) moves the camera: the ground in the
  // middle of the view follows the pointer.
  glm::vec3 DragOffset(const glm::vec2& pixels) const;

  // Registers, finds the camera, gives it the field of view of the starting zoom, start pose.
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("initialPosition", &TheCamera::initialPosition);
    t.Field("initialRotation", &TheCamera::initialRotation);
    t.Field("move_speed", &TheCamera::move_speed);
    t.Field("zoom_speed", &TheCamera::zoom_speed);
    t.Field("zoom_in_max", &TheCamera::zoom_in_max);
    t.Field("zoom_out_max", &TheCamera::zoom_out_max);
    t.Field("minX", &TheCamera::minX);
    t.Field("maxX", &TheCamera::maxX);
    t.Field("minY", &TheCamera::minY);
    t.Field("maxY", &TheCamera::maxY);
    t.Field("fov_wide", &TheCamera::fov_wide);
    t.Field("fov_narrow", &TheCamera::fov_narrow);
    t.Field("view_min", &TheCamera::view_min);
    t.Field("view_max", &TheCamera::view_max);
    t.Method("ForceInitialPosition", &TheCamera::ForceInitialPosition);
  }

 private:
  void LogPose(const char* when) const;
  // How far the view at `position` and `zoom` reaches past the view's ground (0 when unset).
  float Outside(const glm::vec3& position, float zoom) const;
};

}  // namespace Quarrow
