/*
 * Sizes and places canvases and converts points between screen, canvas and world. An enabled
 * canvas is registered with its world's UISystem, which also supplies the screen size. The scale
 * factor drives both size and root placement, and the conversions then go through the
 * RectTransform, so a screen canvas needs ApplyRoot to have run for the current screen before its
 * points are right. Conversions that involve the camera go through the view hooks and give nullopt
 * when those are not set.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/ViewHooks.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Canvas, "Canvas");

namespace {
// Falls back to 1280x720 when the world has no UISystem, so layout still has a usable size.
glm::vec2 ScreenOf(const Canvas& c) {
  UISystem* ui = UISystem::Of(c.gameObject().world());
  return ui ? ui->screenSize() : glm::vec2(1280, 720);
}
}  // namespace

void Canvas::OnCreate() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() {
  if (UISystem* ui = UISystem::Of(gameObject().world())) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
  if (UISystem* ui = UISystem::Of(gameObject().world())) ui->UnregisterCanvas(*this);
}

// Checks every ancestor, not just the parent; disabled canvases on the way do not count.
bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

// Always positive, so callers may divide by it. Blending in log space treats doubling and halving
// evenly: a 3840x1080 screen against 1920x1080 has logs 1 and 0, and match 0.5 gives 2^0.5, about
// 1.41.
float Canvas::scaleFactor() const {
  if (render_mode == CanvasRenderMode::WorldSpace) return 1;
  if (scale_mode == CanvasScaleMode::ConstantPixelSize) return std::isfinite(scale_factor) ? std::max(scale_factor, 0.0001f) : 1;
  const glm::vec2 screen = ScreenOf(*this);
  // Written as !(x > 0) so that NaN is caught along with zero and negative sizes.
  if (!(reference_resolution.x > 0) || !(reference_resolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
  const float match = std::clamp(std::isfinite(match_width_or_height) ? match_width_or_height : 0.0f, 0.0f, 1.0f);
  const float log_w = std::log2(screen.x / reference_resolution.x);
  const float log_h = std::log2(screen.y / reference_resolution.y);
  return std::exp2(log_w + (log_h - log_w) * match);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

glm::vec2 Canvas::size() const {
  if (RectTransform* rt = rectTransform(); rt && render_mode == CanvasRenderMode::WorldSpace) return rt->size();
  return ScreenOf(*this) / scaleFactor();
}

// Size times scale gives the screen again: 3840x1080 at scale 1.41 is about 2715x764 units. World
// and nested canvases are left untouched.
void Canvas::ApplyRoot() {
  RectTransform* rt = rectTransform();
  if (!rt || render_mode == CanvasRenderMode::WorldSpace || !isRootCanvas()) return;
  const float s = scaleFactor();
  const glm::vec2 screen = ScreenOf(*this);
  rt->pivot = {0.5f, 0.5f};
  rt->anchor_min = rt->anchor_max = {0.5f, 0.5f};
  rt->anchored_position = {0, 0};
  rt->size_delta = screen / s;
  Transform& t = transform();
  // With the pivot centred, this puts the canvas's bottom left at the world origin, making world
  // units equal screen pixels. CanvasToScreen relies on that.
  t.SetPosition({screen * 0.5f, 0});
  t.SetRotation(glm::quat(1, 0, 0, 0));
  t.SetLocalScale({s, s, 1});
}

std::optional<glm::vec2> Canvas::ScreenToCanvas(const glm::vec2& screen) const {
  RectTransform* rt = rectTransform();
  glm::vec2 local;
  if (!rt || !rt->ScreenPointToLocal(screen, local)) return std::nullopt;
  return local;
}

std::optional<glm::vec2> Canvas::CanvasToScreen(const glm::vec2& canvas_point) const {
  RectTransform* rt = rectTransform();
  if (!rt) return std::nullopt;
  const glm::vec3 world = rt->LocalToWorld(canvas_point);
  if (isScreenSpace()) return glm::vec2(world);
  auto& hooks = GetViewHooks();
  if (!hooks.world_to_screen) return std::nullopt;
  auto screen = hooks.world_to_screen(gameObject().world(), world);
  // A negative z counts as having no screen point.
  if (!screen || screen->z < 0) return std::nullopt;
  return glm::vec2(*screen);
}

std::optional<glm::vec2> Canvas::WorldToCanvas(const glm::vec3& world) const {
  RectTransform* rt = rectTransform();
  if (!rt) return std::nullopt;
  // World canvases need no camera here; the point goes straight into the rectangle's local space.
  if (!isScreenSpace()) return rt->WorldToLocal(world);
  auto& hooks = GetViewHooks();
  if (!hooks.world_to_screen) return std::nullopt;
  auto screen = hooks.world_to_screen(gameObject().world(), world);
  if (!screen || screen->z < 0) return std::nullopt;
  return ScreenToCanvas(glm::vec2(*screen));
}

std::optional<glm::vec3> Canvas::ScreenToWorld(const glm::vec2& screen) const {
  RectTransform* rt = rectTransform();
  if (!rt) return std::nullopt;
  if (render_mode == CanvasRenderMode::ScreenSpaceCamera) {
    auto& hooks = GetViewHooks();
    if (!hooks.screen_ray) return std::nullopt;
    auto ray = hooks.screen_ray(gameObject().world(), screen);
    if (!ray) return std::nullopt;
    // The distance runs along the ray, not along the camera's forward axis, so it scales with the
    // direction's length.
    return ray->origin + ray->direction * plane_distance;
  }
  auto local = ScreenToCanvas(screen);
  if (!local) return std::nullopt;
  return rt->LocalToWorld(*local);
}

}  // namespace engine::ui
