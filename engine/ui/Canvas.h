#pragma once
// A surface user-interface objects are drawn on: the root of a tree of RectTransforms.
//   ScreenSpaceOverlay  drawn over everything, in screen pixels
//   ScreenSpaceCamera   bound to a camera at `plane_distance`; laid out, drawn and hit like the
//                       overlay (after the 3D scene), and its points map to the world through
//                       that plane
//   WorldSpace          a rectangle in the world, placed by the object's Transform (hit-point
//                       bars, floating numbers); hit through the camera's screen ray
// Screen canvases scale to the screen from a reference resolution, so one layout fits a phone
// and a desktop: scale = 2^lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), match).
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  CanvasRenderMode render_mode = CanvasRenderMode::ScreenSpaceOverlay;
  // Screen canvases with a higher order draw on top and are hit first.
  int sorting_order = 0;
  CanvasScaleMode scale_mode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 reference_resolution{1920, 1080};
  // 0 follows the width, 1 the height.
  float match_width_or_height = 0.5f;
  // Canvas units to screen pixels in ConstantPixelSize mode.
  float scale_factor = 1;
  float plane_distance = 100;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // A canvas nested in another canvas draws as part of the outer one.
  bool isRootCanvas() const;
  bool isScreenSpace() const { return render_mode != CanvasRenderMode::WorldSpace; }
  // Screen pixels per canvas unit (1 for world canvases, whose Transform scales them).
  float scaleFactor() const;
  // The canvas rectangle's size in canvas units (the screen over the scale for screen canvases).
  glm::vec2 size() const;
  RectTransform* rectTransform() const;

  // Places the root: screen canvases cover the screen. Part of the canvas pass.
  void ApplyRoot();

  // Screen point -> point of the canvas rectangle's own units (origin at its centre pivot).
  // nullopt when a world canvas's plane is not under the point (or no camera is known).
  std::optional<glm::vec2> ScreenToCanvas(const glm::vec2& screen) const;
  // Canvas point -> screen point.
  std::optional<glm::vec2> CanvasToScreen(const glm::vec2& canvas_point) const;
  // A world point -> canvas point, through the main camera's screen point for screen canvases.
  std::optional<glm::vec2> WorldToCanvas(const glm::vec3& world) const;
  // Screen point -> world point: for a camera canvas the 3D point plane_distance along the
  // camera ray; otherwise the point on the canvas plane in its Transform's units (screen pixels
  // for the overlay).
  std::optional<glm::vec3> ScreenToWorld(const glm::vec2& screen) const;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("render_mode", &Canvas::render_mode);
    t.Field("sorting_order", &Canvas::sorting_order);
    t.Field("scale_mode", &Canvas::scale_mode);
    t.Field("reference_resolution", &Canvas::reference_resolution);
    t.Field("match_width_or_height", &Canvas::match_width_or_height);
    t.Field("scale_factor", &Canvas::scale_factor);
    t.Field("plane_distance", &Canvas::plane_distance);
  }
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::CanvasRenderMode> {
  using M = engine::ui::CanvasRenderMode;
  static constexpr std::pair<const char*, M> values[] = {
      {"ScreenSpaceOverlay", M::ScreenSpaceOverlay}, {"ScreenSpaceCamera", M::ScreenSpaceCamera}, {"WorldSpace", M::WorldSpace}};
};
template <>
struct engine::EnumNames<engine::ui::CanvasScaleMode> {
  using M = engine::ui::CanvasScaleMode;
  static constexpr std::pair<const char*, M> values[] = {
      {"ConstantPixelSize", M::ConstantPixelSize}, {"ScaleWithScreenSize", M::ScaleWithScreenSize}};
};
