#pragma once
// A camera: what part of the world is drawn where on the screen. Cameras draw in ascending
// `depth`; each fills its viewport rectangle. It looks along its object's forward axis (+z).
// Screen points are pixels with the origin at the bottom left, y up; a screen point's z is a
// distance in world units in front of the camera.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/render/QuadBatch.h"

namespace engine {

enum class CameraProjection { Perspective, Orthographic };
// What the camera clears before drawing: colour and depth, depth only, or nothing.
enum class CameraClear { SolidColor, Depth, Nothing };

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  CameraProjection projection = CameraProjection::Perspective;
  float field_of_view = 60.0f;    // vertical, degrees (perspective)
  float orthographic_size = 5.0f; // half the view's height in world units (orthographic)
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  float aspect = 0.0f;            // width over height; 0 follows the viewport's pixels
  float depth = 0.0f;             // drawing order; lower first
  CameraClear clear = CameraClear::SolidColor;
  Color background{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the screen
  LayerMask culling_mask = kAllLayers;         // layers it draws

  // The viewport in pixels of a target (the screen by default).
  PixelRect pixelRect() const;
  PixelRect pixelRectFor(glm::ivec2 target) const;
  float effectiveAspect() const;
  float effectiveAspectFor(glm::ivec2 target) const;

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 projectionMatrixFor(float aspect) const;

  // The ray from the near plane through a screen point (z ignored).
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  // x, y in pixels; z the distance in front of the camera along its forward axis.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The inverse: the world point at distance z in front of the camera under the screen point.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The same with viewport coordinates (0..1 across the camera's rectangle).
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  Ray ViewportPointToRay(const glm::vec3& viewport_point) const;

  // The first enabled camera tagged "MainCamera" in the current world; without one, the
  // enabled camera with the lowest depth; nullptr when there is no camera at all.
  static Camera* main();
  // Every enabled camera of the current world, by depth.
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("projection", &Camera::projection);
    t.Field("field_of_view", &Camera::field_of_view);
    t.Field("orthographic_size", &Camera::orthographic_size);
    t.Field("near_clip", &Camera::near_clip);
    t.Field("far_clip", &Camera::far_clip);
    t.Field("aspect", &Camera::aspect);
    t.Field("depth", &Camera::depth);
    t.Field("clear", &Camera::clear);
    t.Field("background", &Camera::background);
    t.Field("viewport", &Camera::viewport);
    t.Field("culling_mask", &Camera::culling_mask);
  }

 private:
  Ray RayThroughNdc(glm::vec2 ndc) const;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::CameraProjection> {
  static constexpr std::pair<const char*, engine::CameraProjection> values[] = {
      {"Perspective", engine::CameraProjection::Perspective},
      {"Orthographic", engine::CameraProjection::Orthographic},
  };
};
template <>
struct engine::EnumNames<engine::CameraClear> {
  static constexpr std::pair<const char*, engine::CameraClear> values[] = {
      {"SolidColor", engine::CameraClear::SolidColor},
      {"Depth", engine::CameraClear::Depth},
      {"Nothing", engine::CameraClear::Nothing},
  };
};
