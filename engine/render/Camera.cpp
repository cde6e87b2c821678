/*
 * Turns the camera's settings and its object's transform into pixel rectangles, matrices, and
 * conversions between screen, viewport and world. The rectangle gives the aspect, the aspect feeds
 * the projection, and projection times view maps points or, inverted, yields rays. These results
 * are computed afresh on each call, so a changed field counts at once. Enabling and disabling keep
 * the camera listed in its world's RenderSystem, which is where the static lookups search.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Screen.h"

namespace engine {

ENGINE_REGISTER_TYPE(Camera, "Camera");

PixelRect Camera::pixelRect() const { return pixelRectFor({Screen::width(), Screen::height()}); }

// Clips the viewport to the target: x 0.5 with width 1 on 800 pixels runs from 400 to 800, so the
// width is 400, not 800.
PixelRect Camera::pixelRectFor(glm::ivec2 target) const {
  glm::vec4 v = glm::clamp(viewport, glm::vec4(0), glm::vec4(1));
  float x0 = v.x * target.x, y0 = v.y * target.y;
  float x1 = std::min(1.0f, v.x + v.z) * target.x, y1 = std::min(1.0f, v.y + v.w) * target.y;
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Camera::effectiveAspect() const { return effectiveAspectFor({Screen::width(), Screen::height()}); }

float Camera::effectiveAspectFor(glm::ivec2 target) const {
  if (aspect > 0) return aspect;
  PixelRect r = pixelRectFor(target);
  // An empty rectangle gives 1 rather than a division by zero.
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// Built from position and rotation alone, so the object's scale does not affect the view.
glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  glm::mat4 m = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(m);
}

glm::mat4 Camera::projectionMatrix() const { return projectionMatrixFor(effectiveAspect()); }

glm::mat4 Camera::projectionMatrixFor(float a) const {
  // Keeps 0 < near < far, which the projection needs: near 0 and far 0 become 0.0001 and 0.0011.
  float n = std::max(near_clip, 1e-4f);
  float f = std::max(far_clip, n + 1e-3f);
  // Written as a negation so that NaN is caught as well as zero and negative values.
  if (!(a > 0) || !std::isfinite(a)) a = 1;
  if (projection == CameraProjection::Orthographic) {
    float h = orthographic_size != 0 ? orthographic_size : 1e-3f;
    return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
  }
  float fov = std::clamp(field_of_view, 1e-3f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

Ray Camera::RayThroughNdc(glm::vec2 ndc) const {
  glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  // The projection maps depth to -1..1, so z -1 lies on the near plane and z 1 on the far plane.
  // Dividing by w undoes the perspective.
  glm::vec4 a = inv * glm::vec4(ndc, -1, 1);
  glm::vec4 b = inv * glm::vec4(ndc, 1, 1);
  glm::vec3 near_point = glm::vec3(a) / a.w, far_point = glm::vec3(b) / b.w;
  Ray ray;
  ray.origin = near_point;
  glm::vec3 d = far_point - near_point;
  // Coinciding points have no direction to normalize, so the forward axis stands in.
  ray.direction = glm::length(d) > 0 ? glm::normalize(d) : transform().forward();
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  PixelRect r = pixelRect();
  // With the rectangle at x 400 and 400 wide, screen x 500 gives 100 / 400 * 2 - 1 = -0.5. An
  // empty rectangle maps to the centre.
  glm::vec2 ndc(r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0, r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0);
  return RayThroughNdc(ndc);
}

Ray Camera::ViewportPointToRay(const glm::vec3& p) const { return RayThroughNdc(glm::vec2(p) * 2.0f - 1.0f); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = projectionMatrix() * worldToCameraMatrix() * glm::vec4(world, 1);
  // Depth is measured along the forward axis in world units, not taken from clip space, and is
  // negative behind the camera.
  float depth = glm::dot(world - transform().position(), transform().forward());
  // In perspective, w is 0 for points in the camera's own plane, which have no projection; they
  // report the viewport's centre.
  if (clip.w == 0) return {0.5f, 0.5f, depth};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  PixelRect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// Works from the view's size at the given distance instead of inverting matrices. With a 90 degree
// field of view t is 1, so at aspect 2 and z 10 an ndc x of 0.5 lands 10 units to the right.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  PixelRect r = pixelRect();
  glm::vec2 ndc(r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0, r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0);
  float a = effectiveAspect();
  glm::vec3 local;
  if (projection == CameraProjection::Orthographic) {
    local = {ndc.x * orthographic_size * a, ndc.y * orthographic_size, screen.z};
  } else {
    float t = std::tan(glm::radians(std::clamp(field_of_view, 1e-3f, 179.0f)) * 0.5f);
    local = {ndc.x * t * a * screen.z, ndc.y * t * screen.z, screen.z};
  }
  const Transform& tr = transform();
  return tr.position() + tr.rotation() * local;
}

// Returns nullptr without a current world or a render system in it.
Camera* Camera::main() {
  World* world = World::CurrentOrNull();
  RenderSystem* r = world ? RenderSystem::Of(*world) : nullptr;
  if (!r) return nullptr;
  auto cams = r->CamerasByDepth();
  if (cams.empty()) return nullptr;
  // Among tagged cameras the lowest depth wins.
  for (Camera* c : cams)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cams.front();
}

std::vector<Camera*> Camera::allCameras() {
  World* world = World::CurrentOrNull();
  RenderSystem* r = world ? RenderSystem::Of(*world) : nullptr;
  return r ? r->CamerasByDepth() : std::vector<Camera*>{};
}

// The camera is added to its own object's world, which need not be the current one.
void Camera::OnEnable() {
  if (auto* r = RenderSystem::Of(gameObject().world())) r->Add(this);
}

void Camera::OnDisable() {
  if (auto* r = RenderSystem::Of(gameObject().world())) r->Remove(this);
}

}  // namespace engine
