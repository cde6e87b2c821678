/*
 * Works out rectangles on demand from the anchors, pivot and size_delta, and writes the resulting
 * pivot position into the Transform's local x and y. rect() asks the parents again on every call
 * and caches nothing, while world positions are right only once ApplyLayout has run from the top
 * of the chain down. position, SetPosition and GetWorldCorners see to that through ApplyChain; the
 * const conversions between world, local, ray and screen read the Transform as it stands.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ViewHooks.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(RectTransform, "RectTransform");

namespace {
// The root canvas on this very object, if any.
Canvas* RootCanvasOn(const GameObject& object) {
  Canvas* c = object.GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

RectTransform& EnsureRectTransform(GameObject& object) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

// Looks at the direct parent only: a plain object in between ends the chain, and so does a root
// canvas, even when it has a parent object.
RectTransform* RectTransform::parentRect() const {
  GameObject* parent = gameObject().parent();
  if (!parent || RootCanvasOn(gameObject())) return nullptr;
  return parent->GetComponent<RectTransform>();
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Climbs to the very top without stopping at the first hit, so the outermost enabled canvas wins
  // over nested ones.
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

Rect RectTransform::rect() const {
  glm::vec2 size = size_delta;
  // A parent 800 wide, anchors 0.25 to 0.75 and a size_delta of -20 give 800 * 0.5 - 20 = 380;
  // with the pivot at 0.5 the rectangle then starts at x = -190.
  if (RectTransform* p = parentRect()) size = p->size() * (anchor_max - anchor_min) + size_delta;
  return {-pivot * size, size};
}

void RectTransform::SetSize(const glm::vec2& size) {
  const glm::vec2 current = rect().size;
  // The anchors' part of the size stays the same, so adding the difference works for stretched
  // objects too: going from 380 to 300 turns a size_delta of -20 into -100.
  size_delta += size - current;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis < 0 || axis > 1) return;
  glm::vec2 s = rect().size;
  s[axis] = size;
  SetSize(s);
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
  // Read before the anchors change, because rect() depends on them. anchored_position is left
  // alone, so the object can move.
  const glm::vec2 size = rect().size;
  anchor_min = min;
  anchor_max = max;
  SetSize(size);
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
  // The pivot picks the point within the anchors' span: anchors 0.25 to 0.75 with pivot 0.5 refer
  // to the middle of the parent.
  return parent.min + parent.size * (anchor_min + (anchor_max - anchor_min) * pivot);
}

void RectTransform::ApplyLayout() {
  if (Canvas* c = RootCanvasOn(gameObject())) {
    c->ApplyRoot();
    return;
  }
  RectTransform* p = parentRect();
  if (!p) return;
  const glm::vec2 at = AnchorReference(p->rect()) + anchored_position;
  Transform& t = transform();
  t.SetLocalPosition({at.x, at.y, t.localPosition().z});
}

void RectTransform::ApplyChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  // Parents go first, since a child is placed from its parent's rectangle and the root canvas sets
  // its own.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
}

glm::vec3 RectTransform::position() {
  ApplyChain();
  return transform().position();
}

void RectTransform::SetPosition(const glm::vec3& world) {
  ApplyChain();
  RectTransform* p = parentRect();
  if (!p) {
    transform().SetPosition(world);
    return;
  }
  const glm::vec3 local = p->transform().InverseTransformPoint(world);
  // The reverse of ApplyLayout, which adds the anchor reference to anchored_position; local z is
  // not changed.
  anchored_position = glm::vec2(local) - AnchorReference(p->rect());
  ApplyLayout();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) {
  ApplyChain();
  const Rect r = rect();
  out[0] = LocalToWorld(r.min);
  out[1] = LocalToWorld({r.min.x, r.max().y});
  out[2] = LocalToWorld(r.max());
  out[3] = LocalToWorld({r.max().x, r.min.y});
}

glm::vec2 RectTransform::WorldToLocal(const glm::vec3& world) const {
  return glm::vec2(transform().InverseTransformPoint(world));
}

glm::vec3 RectTransform::LocalToWorld(const glm::vec2& local) const {
  return transform().TransformPoint(glm::vec3(local, 0));
}

bool RectTransform::RayToLocal(const glm::vec3& origin, const glm::vec3& direction, glm::vec2& local, float* distance) const {
  const glm::mat4 m = transform().localToWorldMatrix();
  const glm::vec3 plane_point = glm::vec3(m[3]);
  // Not normalized: its length appears in both dot products and cancels out in t. A zero x or y
  // scale makes it zero, which the check on denom rejects.
  const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
  const float denom = glm::dot(normal, direction);
  if (!std::isfinite(denom) || std::abs(denom) < 1e-12f) return false;
  const float t = glm::dot(normal, plane_point - origin) / denom;
  if (!std::isfinite(t) || t < 0) return false;
  local = WorldToLocal(origin + direction * t);
  // Counted in lengths of `direction`, so it is a world distance only for a unit vector.
  if (distance) *distance = t;
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ScreenPointToLocal(const glm::vec2& screen, glm::vec2& local) const {
  Canvas* canvas = rootCanvas();
  if (!canvas) return false;
  // Screen pixels are world units here, so a ray along +z from far in front also meets rectangles
  // that are tilted.
  if (canvas->isScreenSpace()) return RayToLocal({screen, -1.0e6f}, {0, 0, 1}, local);
  auto& hooks = GetViewHooks();
  if (!hooks.screen_ray) return false;
  auto ray = hooks.screen_ray(gameObject().world(), screen);
  return ray && RayToLocal(ray->origin, ray->direction, local);
}

}  // namespace engine::ui
