/*
 * Runs the canvases of one world by walking object trees down from the root canvases, parents
 * before children. BeginFrame places the rectangles and then feeds the pointer state to the
 * router, which hit-tests through RaycastPointer; Render places them again and flattens the
 * visible graphics into quads for the painter. The hit walk and the draw walk use the same order
 * and the same inherited GroupState, so within a canvas the graphic drawn last is the one the
 * pointer finds. Canvases are held as Ref and filtered on each query, while the painter is shared
 * by all worlds.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputPointer.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewHooks.h"
#include "engine/window/Screen.h"

namespace engine::ui {
namespace {

// Evaluated for its side effect of registering the factory; the constructor mentions the variable
// only so that it counts as used.
const bool registered = World::RegisterSystemFactory([](World& world) { return std::make_unique<UISystem>(world); });

// A function-local static is built on first use, so a painter can be set even during another
// file's static initialisation.
UISystem::Painter& ThePainter() {
  static UISystem::Painter painter;
  return painter;
}

void LayoutTree(GameObject& object) {
  if (!object.activeSelf() || object.IsReleased()) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  // Every object on a canvas is a UI object; one made without a rectangle gets the default one.
  if (!rt) rt = object.AddComponent<RectTransform>();
  // The order matters: the object's own rectangle is settled first, then its layout groups arrange
  // the children, and only then does the recursion place each child.
  rt->ApplyLayout();
  for (LayoutGroup* group : object.GetComponents<LayoutGroup>())
    if (group->enabled()) group->ArrangeChildren();
  for (GameObject* child : object.children()) LayoutTree(*child);
}

struct Ray {
  glm::vec3 origin, direction;
};

// A later hit overwrites best without comparing distances, so draw order decides within one
// canvas. When blocks_pointer is off, only this object's own graphics are passed over; the
// children are still visited with their own state.
void HitTree(GameObject& object, const GroupState& parent, const Ray& ray, Canvas& canvas, std::optional<UIHit>& best) {
  if (!object.activeSelf()) return;
  const GroupState state = GroupState::Below(object, parent);
  if (state.blocks_pointer) {
    for (Graphic* g : object.GetComponents<Graphic>()) {
      if (!g->enabled() || !g->raycast_target) continue;
      RectTransform* rt = g->rectTransform();
      glm::vec2 local;
      float distance = 0;
      if (rt && rt->RayToLocal(ray.origin, ray.direction, local, &distance) && g->HitTest(local))
        best = UIHit{&object, g, &canvas, distance};  // later in draw order is on top
    }
  }
  for (GameObject* child : object.children()) HitTree(*child, state, ray, canvas, best);
}

// Screen pixels per own unit of `rt`, for glyph sizes.
float PixelsPerUnit(World& world, const Canvas& canvas, const RectTransform& rt) {
  if (canvas.isScreenSpace()) return std::abs(rt.transform().lossyScale().x);
  auto& hooks = GetViewHooks();
  if (!hooks.world_to_screen) return 1;
  // Projects the local points (0, 0) and (1, 0) and measures the gap: landing 40 pixels apart
  // gives 40. A failed projection, a negative z at the first point or a zero or non-finite gap
  // falls back to 1.
  auto a = hooks.world_to_screen(world, rt.LocalToWorld({0, 0}));
  auto b = hooks.world_to_screen(world, rt.LocalToWorld({1, 0}));
  if (!a || !b || a->z < 0) return 1;
  const float d = glm::length(glm::vec2(*b) - glm::vec2(*a));
  return std::isfinite(d) && d > 0 ? d : 1;
}

void DrawTree(World& world, GameObject& object, const GroupState& parent, Canvas& canvas, CanvasDrawList& list,
              UIMesh& mesh) {
  if (!object.activeSelf()) return;
  const GroupState state = GroupState::Below(object, parent);
  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->enabled() || state.alpha <= 0) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    // One mesh serves the whole walk, so the previous graphic's quads must go first; clearing
    // keeps the allocated capacity.
    mesh.quads.clear();
    g->BuildMesh(mesh, PixelsPerUnit(world, canvas, *rt));
    const glm::mat4 m = rt->transform().localToWorldMatrix();
    for (const UIQuad& q : mesh.quads) {
      DrawQuad d;
      d.texture = q.texture;
      for (int k = 0; k < 4; ++k) {
        d.pos[k] = glm::vec3(m * glm::vec4(q.pos[k], 0, 1));
        d.uv[k] = q.uv[k];
        // Group alpha multiplies each corner's own: 0.5 under a group at 0.8 is drawn at 0.4.
        d.color[k] = q.color[k].WithAlpha(q.color[k].a * state.alpha);
      }
      list.quads.push_back(d);
    }
  }
  for (GameObject* child : object.children()) DrawTree(world, *child, state, canvas, list, mesh);
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) { (void)registered; }

UISystem* UISystem::Of(World& world) { return world.GetSystem<UISystem>(); }

UISystem* UISystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? Of(*w) : nullptr;
}

void UISystem::SetPainter(Painter painter) { ThePainter() = std::move(painter); }

glm::vec2 UISystem::screenSize() const { return {float(Screen::width()), float(Screen::height())}; }

void UISystem::SetScreenSize(const glm::vec2& size) {
  // Sizes that are non-finite or below one pixel are ignored and the old size stays; others are
  // rounded, so 799.6 becomes 800.
  if (std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 1 && size.y >= 1)
    Screen::SetSize(int(std::lround(size.x)), int(std::lround(size.y)));
}

void UISystem::BeginFrame() {
  UpdateLayout();
  ProcessPointers();
}

void UISystem::Render() {
  if (!ThePainter()) return;
  UpdateLayout();
  std::vector<CanvasDrawList> lists = BuildDrawLists();
  ThePainter()(world_, lists);
}

void UISystem::ProcessPointers() {
  // The scripted pointer wins over a custom source, which wins over the engine's input.
  const PointerState state = use_scripted_ ? scripted_.State() : source_ ? source_() : PointerStateFromInput();
  // Unscaled time keeps the router's clock independent of the game's time scale.
  router_.Process(state, [this](const glm::vec2& p) { return RaycastPointer(p); }, world_.time().unscaled_time);
}

void UISystem::RegisterCanvas(Canvas& canvas) {
  for (const auto& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
  // Also sweeps out references whose canvas is already gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  // World canvases compare as equal to one another, as do screen canvases with the same
  // sorting_order; the stable sort leaves such ties in registration order.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
    return a->isScreenSpace() && a->sorting_order < b->sorting_order;
  });
  return out;
}

void UISystem::UpdateLayout() {
  for (Canvas* c : RootCanvases()) LayoutTree(c->gameObject());
}

std::optional<UIHit> UISystem::RaycastUI(const glm::vec2& screen) const {
  const std::vector<Canvas*> canvases = RootCanvases();
  // Screen canvases, topmost first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    // World canvases sort first, so going backwards the first one met means that no screen canvas
    // is left.
    if (!c->isScreenSpace()) break;
    std::optional<UIHit> hit;
    // The screen point becomes a ray along z that starts far in front of the canvas, which lets
    // screen and world canvases share one hit test.
    HitTree(c->gameObject(), GroupState{}, {{screen, -1.0e6f}, {0, 0, 1}}, *c, hit);
    if (hit) return hit;
  }
  // World canvases: the nearest hit along the camera ray.
  auto& hooks = GetViewHooks();
  if (!hooks.screen_ray) return std::nullopt;
  std::optional<ScreenRay> ray;
  std::optional<UIHit> best;
  for (Canvas* c : canvases) {
    if (c->isScreenSpace()) continue;
    // The camera ray is fetched once, on reaching the first world canvas; without a ray none of
    // them can be hit.
    if (!ray) ray = hooks.screen_ray(world_, screen);
    if (!ray) return std::nullopt;
    std::optional<UIHit> hit;
    HitTree(c->gameObject(), GroupState{}, {ray->origin, ray->direction}, *c, hit);
    // Between world canvases distance decides, and on a tie the earlier canvas stays.
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

PointerTarget UISystem::RaycastPointer(const glm::vec2& screen) const {
  // Any UI hit ends the search, so world objects behind the interface are not considered.
  if (auto hit = RaycastUI(screen)) return {hit->object, true, std::nullopt};
  auto& hooks = GetViewHooks();
  std::optional<WorldPointerHit> hit;
  // A hook that casts straight from the screen point is preferred; otherwise the camera ray and
  // the ray cast are combined.
  if (hooks.raycast_world) {
    hit = hooks.raycast_world(world_, screen);
  } else if (hooks.raycast_ray && hooks.screen_ray) {
    if (auto ray = hooks.screen_ray(world_, screen)) hit = hooks.raycast_ray(world_, *ray);
  }
  if (hit && hit->object) return {hit->object, false, hit->point};
  return {};
}

std::vector<CanvasDrawList> UISystem::BuildDrawLists() {
  std::vector<CanvasDrawList> lists;
  UIMesh mesh;
  for (Canvas* c : RootCanvases()) {
    CanvasDrawList list;
    list.canvas.Reset(c);
    list.mode = c->render_mode;
    list.sorting_order = c->sorting_order;
    DrawTree(world_, c->gameObject(), GroupState{}, *c, list, mesh);
    lists.push_back(std::move(list));
  }
  return lists;
}

}  // namespace engine::ui
