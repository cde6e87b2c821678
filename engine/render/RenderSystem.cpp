/*
 * Turns a world's registered cameras, meshes, sprites, outlines, texts and lights into a
 * RenderFrame, and holds the component methods that feed it. Components join or leave the system's
 * lists as they are enabled or disabled. Render builds a frame, culling, sorting and batching per
 * camera, places world texts, flushes the quads, completes the stats and hands the result to the
 * device if there is one. With no device in a headless world the build is usually put off: Render
 * stores only the target size, and lastFrame(), isVisible() or a scene unload triggers the build
 * later. Both routes share BuildFrame followed by FinishFrame.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/window/Screen.h"

namespace engine {

ENGINE_REGISTER_TYPE(Light, "Light");
ENGINE_REGISTER_TYPE(MeshRenderer, "MeshRenderer");
ENGINE_REGISTER_TYPE(SpriteRenderer, "SpriteRenderer");
ENGINE_REGISTER_TYPE(Outline, "Outline");
ENGINE_REGISTER_TYPE(WorldText, "WorldText");
ENGINE_REGISTER_TYPE(SceneRenderSettings, "SceneRenderSettings");

namespace {
// The value itself is not read here; initialising it at program start is what registers the
// factory that makes a RenderSystem for a world.
const bool kRegistered = World::RegisterSystemFactory(
    [](World& world) -> std::unique_ptr<WorldSystem> { return std::make_unique<RenderSystem>(world); });

// The pointer is a function-local static, so it is null from the first call on, whichever
// translation unit's initialiser asks first.
GraphicsDevice*& CurrentDevice() {
  static GraphicsDevice* device = nullptr;
  return device;
}

// Does nothing in a world without a RenderSystem. Add and Remove are picked by the component's
// static type, so each registering class needs a matching overload of both.
template <class C>
void RegisterWith(C* c, bool add) {
  if (auto* r = RenderSystem::Of(c->gameObject().world())) {
    if (add) r->Add(c);
    else r->Remove(c);
  }
}

// Six planes (a, b, c, d) with the inside where a*x + b*y + c*z + d >= 0.
struct Frustum {
  glm::vec4 planes[6];
  // GLM stores columns, so the transpose makes t[i] the matrix's row i. Each plane is then one
  // clip-space inequality, such as w + x >= 0 for the left side. The last two use -w <= z <= w, so
  // the projection must map depth to -1..1.
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  // r is the box's reach along the plane's normal; a box is rejected once it lies wholly outside
  // one plane. With plane (1, 0, 0, 5) and extents of 1, a centre at x = -5.5 gives -0.5, not
  // below -1, and stays; x = -7 gives -2 and goes. The planes need no normalising because both
  // sides scale alike. A box near a frustum corner can pass although it is outside, which costs a
  // draw but never loses an object.
  bool Sees(const Bounds& b) const {
    glm::vec3 c = b.center(), e = b.extents();
    for (const auto& p : planes) {
      float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

DrawState StateOf(const Material& m) {
  DrawState s;
  // A shader name other than these two falls back to Lit.
  s.shading = m.shader == "Unlit" ? DrawState::Shading::Unlit
              : m.shader == "Sprite" ? DrawState::Shading::Sprite
                                     : DrawState::Shading::Lit;
  s.alpha_test = m.IsKeywordEnabled("AlphaTest");
  s.premultiply = m.IsKeywordEnabled("PremultipliedAlpha");
  s.z_write = m.z_write;
  s.cull_back = !m.double_sided;
  s.src = m.src_blend;
  s.dst = m.dst_blend;
  // Without alpha testing the cutoff has no use, so it is set to one fixed value; otherwise
  // materials differing only there would compare unequal and not share a batch.
  s.cutoff = s.alpha_test ? m.cutoff : 0.5f;
  s.texture = m.textureHandle();
  return s;
}

// One draw of one material pass before batching: the sort keys next to the instance data. Meshes
// leave the sorting layer and order at 0, so they sort among sprites as if on layer 0.
struct Pending {
  const MeshData* mesh;
  DrawState state;
  int queue;
  int sorting_layer = 0;
  int sorting_order = 0;
  float depth = 0;  // view-space distance
  uint64_t order = 0;
  DrawInstance instance;
};

// Offset and scale become two corners: offset (0.5, 0) with scale (2, 1) gives (0.5, 0, 2.5, 1),
// so the texture spans the surface twice in u.
glm::vec4 MaterialUv(const Material& m) {
  return {m.texture_offset.x, m.texture_offset.y, m.texture_offset.x + m.texture_scale.x,
          m.texture_offset.y + m.texture_scale.y};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// ---------------------------------------------------------------- device

GraphicsDevice* GraphicsDevice::Current() { return CurrentDevice(); }
// Only the pointer is stored, so ownership stays with the caller. Null puts Render back on the
// path without a device.
void GraphicsDevice::SetCurrent(GraphicsDevice* device) { CurrentDevice() = device; }

// ---------------------------------------------------------------- components

void Light::OnEnable() { RegisterWith(this, true); }
void Light::OnDisable() { RegisterWith(this, false); }
glm::vec3 Light::direction() const { return transform().forward(); }
Light* Light::FirstDirectional() {
  World* w = World::CurrentOrNull();
  RenderSystem* r = w ? RenderSystem::Of(*w) : nullptr;
  return r ? r->FirstDirectionalLight() : nullptr;
}

void Outline::OnEnable() { RegisterWith(this, true); }
void Outline::OnDisable() { RegisterWith(this, false); }

namespace {
// Process-wide and empty until SetDrawer is called; while it is empty, DrawWorldTexts returns at
// once.
WorldText::Drawer& TextDrawer() {
  static WorldText::Drawer drawer;
  return drawer;
}
}  // namespace
void WorldText::SetDrawer(Drawer drawer) { TextDrawer() = std::move(drawer); }
const WorldText::Drawer& WorldText::drawer() { return TextDrawer(); }
void WorldText::OnEnable() { RegisterWith(this, true); }
void WorldText::OnDisable() { RegisterWith(this, false); }

// Worlds without a RenderSystem share one static fallback, so values written there carry over from
// one such world to another.
RenderSettings& RenderSettings::Current() {
  if (auto* r = RenderSystem::Of(World::Current())) return r->settings();
  static RenderSettings fallback;
  return fallback;
}

// Writes to the world that owns this object, which need not be the current one.
void SceneRenderSettings::OnCreate() {
  RenderSettings& s = RenderSystem::Of(gameObject().world()) ? RenderSystem::Of(gameObject().world())->settings()
                                                             : RenderSettings::Current();
  s.ambient_color = ambient_color;
  s.ambient_intensity = ambient_intensity;
  s.shadow_distance = shadow_distance;
}

void MeshRenderer::OnEnable() { RegisterWith(this, true); }
void MeshRenderer::OnDisable() { RegisterWith(this, false); }

std::shared_ptr<const MeshData> MeshRenderer::meshData() const {
  // The lookup is repeated when the mesh name changes. A non-empty name that gave null is
  // remembered too, so it is not looked up again until the name differs.
  if (loaded_mesh_ != mesh || (!mesh_data_ && loaded_mesh_.empty())) {
    loaded_mesh_ = mesh;
    mesh_data_ = mesh.empty() ? nullptr : Meshes::Get(mesh);
  }
  return mesh_data_;
}

// The first call clones the shared material and puts the clone in slot 0, so changes made through
// it stay with this renderer. Later calls return the same clone until SetSharedMaterial drops it.
Material* MeshRenderer::material() {
  if (!own_material_) {
    own_material_ = sharedMaterial()->Clone();
    if (materials.empty()) materials.push_back(own_material_);
    else materials[0] = own_material_;
  }
  return own_material_.get();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return !materials.empty() && materials[0] ? materials[0] : DefaultMaterial();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  own_material_.reset();
  if (materials.empty()) materials.push_back(std::move(m));
  else materials[0] = std::move(m);
}

Bounds MeshRenderer::bounds() const {
  auto m = meshData();
  // Without a mesh the bounds shrink to a point at the object's position.
  if (!m) {
    glm::vec3 p = transform().position();
    return {p, p};
  }
  return m->bounds.Transformed(transform().localToWorldMatrix());
}

void SpriteRenderer::OnEnable() { RegisterWith(this, true); }
void SpriteRenderer::OnDisable() { RegisterWith(this, false); }

TextureHandle SpriteRenderer::texture() const { return sprite.empty() ? kWhiteTexture : Textures::Load(sprite); }

// Size in world units before the transform's scale. A sprite_rect with positive width and height
// wins over the whole texture: 64 x 32 pixels at 100 per unit give 0.64 x 0.32. With neither rect
// nor sprite the quad is 1 x 1, and a non-positive pixels_per_unit counts as 100.
glm::vec2 SpriteRenderer::size() const {
  float ppu = pixels_per_unit > 0 ? pixels_per_unit : 100.0f;
  if (sprite_rect.z > 0 && sprite_rect.w > 0) return glm::vec2(sprite_rect.z, sprite_rect.w) / ppu;
  if (sprite.empty()) return {1, 1};
  glm::ivec2 s = Textures::Size(texture());
  return glm::vec2(s) / ppu;
}

glm::vec4 SpriteRenderer::uvRect() const {
  glm::vec2 a(0), b(1);
  if (sprite_rect.z > 0 && sprite_rect.w > 0)
    Textures::PixelBlockToUv(texture(), int(sprite_rect.x), int(sprite_rect.y), int(sprite_rect.z), int(sprite_rect.w), a, b);
  // Flipping swaps the ends of the uv range and leaves the geometry alone, so the winding and
  // bounds stay as they were.
  if (flip_x) std::swap(a.x, b.x);
  if (flip_y) std::swap(a.y, b.y);
  return {a.x, a.y, b.x, b.y};
}

glm::mat4 SpriteRenderer::quadMatrix() const {
  glm::vec2 s = size();
  // Moves the centred unit quad so that the pivot lands on the transform's origin. For size (2, 4)
  // and pivot (0.5, 0) the offset is (0, 2), which puts the bottom edge at the origin.
  glm::vec2 offset = (glm::vec2(0.5f) - pivot) * s;
  return transform().localToWorldMatrix() * glm::translate(glm::mat4(1), glm::vec3(offset, 0)) *
         glm::scale(glm::mat4(1), glm::vec3(s, 1));
}

Bounds SpriteRenderer::bounds() const {
  Bounds unit{{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
  return unit.Transformed(quadMatrix());
}

// ---------------------------------------------------------------- system

RenderSystem::RenderSystem(World& world) : world_(world) {}
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Of(World& world) { return world.GetSystem<RenderSystem>(); }

// The flag is written while a frame is built, so a postponed build has to run first or the answer
// would come from an older frame. It is true when at least one camera's frustum test passed.
bool MeshRenderer::isVisible() const {
  RenderSystem::BuildPendingFrameOf(gameObject().world());
  return visible_;
}

bool SpriteRenderer::isVisible() const {
  RenderSystem::BuildPendingFrameOf(gameObject().world());
  return visible_;
}

void RenderSystem::SceneUnloading(const std::string&) {
  BuildPendingFrame();  // the last frame is of the scene that goes, in its settings
  settings_ = RenderSettings{};
}

std::vector<Camera*> RenderSystem::CamerasByDepth() const {
  std::vector<Camera*> out;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) out.push_back(c);
  // The lowest depth draws first. Cameras of equal depth keep their order in cameras_, which also
  // keeps repeated calls in agreement.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Light* RenderSystem::FirstDirectionalLight() const {
  Light* best = nullptr;
  // The lowest creation index wins, so switching lights off and on does not change which of the
  // enabled ones is chosen.
  for (Light* l : lights_)
    if (l->isActiveAndEnabled() && (!best || l->creationIndex() < best->creationIndex())) best = l;
  return best;
}

// Fills one camera's frame in steps: collect visible passes, sort them, merge neighbours into
// batches, list outlines, then build shadows, which need the view matrix set here.
void RenderSystem::BuildCameraFrame(const Camera& camera, glm::ivec2 target, CameraFrame& out) {
  out = CameraFrame{};
  out.viewport = camera.pixelRectFor(target);
  out.view = camera.worldToCameraMatrix();
  const float aspect = camera.effectiveAspectFor(target);
  out.projection = camera.projectionMatrixFor(aspect);
  out.position = camera.transform().position();
  out.clear = camera.clear;
  out.background = camera.background;
  const glm::mat4 view_proj = out.projection * out.view;
  const Frustum frustum(view_proj);
  const glm::vec3 forward = camera.transform().forward();

  std::vector<Pending> pending;
  pending.reserve(meshes_.size() + sprites_.size());
  for (MeshRenderer* r : meshes_) {
    if (!r->isActiveAndEnabled() || !(camera.culling_mask & MaskOf(r->gameObject().layer()))) continue;
    auto mesh = r->meshData();
    if (!mesh) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    const Bounds b = mesh->bounds.Transformed(model);
    if (!frustum.Sees(b)) continue;
    // Set but never cleared here, so the flags add up over all cameras; BuildFrame clears them
    // once beforehand.
    r->visible_ = true;
    // A negative determinant means the winding is reversed. Scale (-1, 1, 1) is mirrored, while
    // (-1, -1, 1) is only a rotation and is not.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // Distance along the camera's forward axis to the centre of the bounds, not straight-line
    // distance, so objects on a plane parallel to the screen compare equal.
    const float depth = glm::dot(b.center() - out.position, forward);
    auto draw_material = [&](Material& m) {
      // Runs before StateOf and the queue are read, so the pass records the material as it is
      // after preparation.
      m.PrepareForDraw();
      Pending p{mesh.get(), StateOf(m), m.renderQueue()};
      p.state.mirrored = mirrored;
      p.state.receive_shadows = r->receive_shadows && p.state.shading == DrawState::Shading::Lit;
      p.depth = depth;
      p.order = r->creationIndex();
      p.instance = {model, m.color, MaterialUv(m)};
      pending.push_back(p);
    };
    // Each material slot is a pass over the whole mesh, so two materials mean two instances and
    // add 2 to objects. An empty list or a null slot draws with the default material.
    if (r->materials.empty()) draw_material(*DefaultMaterial());
    for (auto& m : r->materials) draw_material(m ? *m : *DefaultMaterial());
  }
  const auto quad = Meshes::Get("quad");
  for (SpriteRenderer* s : sprites_) {
    if (!s->isActiveAndEnabled() || !(camera.culling_mask & MaskOf(s->gameObject().layer()))) continue;
    const glm::mat4 model = s->quadMatrix();
    // The same unit box as SpriteRenderer::bounds(), but reusing the matrix already computed
    // above.
    const Bounds b = Bounds{{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}.Transformed(model);
    if (!frustum.Sees(b)) continue;
    s->visible_ = true;
    Material& m = s->material ? *s->material : *DefaultSpriteMaterial();
    m.PrepareForDraw();
    Pending p{quad.get(), StateOf(m), m.renderQueue()};
    // The sprite's own texture replaces the material's, even when it is the white one. Sprites
    // also draw both sides and take no shadows, whatever their material says.
    p.state.texture = s->texture();
    p.state.cull_back = false;
    p.state.receive_shadows = false;
    p.sorting_layer = s->sorting_layer;
    p.sorting_order = s->sorting_order;
    p.depth = glm::dot(b.center() - out.position, forward);
    p.order = s->creationIndex();
    p.instance = {model, Multiply(s->color, m.color), s->uvRect()};
    pending.push_back(p);
  }

  // Opaque queues batch by state and mesh; transparent ones keep their back-to-front order and
  // only neighbours that agree share a draw.
  std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
    // Queues compare first, so when the later keys matter both draws have the same queue and
    // testing a alone is enough.
    const bool at = a.queue > RenderQueue::LastOpaque, bt = b.queue > RenderQueue::LastOpaque;
    if (a.queue != b.queue) return a.queue < b.queue;
    // Comparing mesh addresses gives no meaningful order, but it puts equal meshes side by side,
    // which is what the merging below needs.
    if (!at) {
      if (a.state != b.state) return a.state < b.state;
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      return a.order < b.order;
    }
    (void)bt;
    // Layer and order outrank depth: a sprite on layer 1 draws over one on layer 0 even if it is
    // farther away. Creation order settles exact ties, so the result does not flicker between
    // frames.
    if (a.sorting_layer != b.sorting_layer) return a.sorting_layer < b.sorting_layer;
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  out.instances.reserve(pending.size());
  for (const Pending& p : pending) {
    if (!out.batches.empty()) {
      DrawBatch& last = out.batches.back();
      // Only the latest batch is tried, since instances of a batch must lie in one contiguous
      // range. A, A, B gives ranges (0, 2) and (2, 1); a transparent A, B, A stays three draws to
      // keep its order.
      if (last.mesh == p.mesh && last.queue == p.queue && last.state == p.state) {
        out.instances.push_back(p.instance);
        last.count += 1;
        continue;
      }
    }
    DrawBatch b;
    b.mesh = p.mesh;
    b.state = p.state;
    b.queue = p.queue;
    b.first = uint32_t(out.instances.size());
    b.count = 1;
    out.instances.push_back(p.instance);
    out.batches.push_back(b);
  }
  out.objects = int(pending.size());

  // Outlines cover the meshes of the object and its children. They respect the culling mask but
  // get no frustum test, so meshes out of view are listed and counted as well.
  for (Outline* o : outlines_) {
    if (!o->isActiveAndEnabled()) continue;
    for (MeshRenderer* r : o->gameObject().GetComponentsInChildren<MeshRenderer>()) {
      if (!r->isActiveAndEnabled() || !(camera.culling_mask & MaskOf(r->gameObject().layer()))) continue;
      auto mesh = r->meshData();
      if (!mesh) continue;
      out.outlines.push_back({mesh.get(), r->transform().localToWorldMatrix(), o->width, o->color});
    }
  }

  BuildShadows(out, aspect, camera, out.shadow);
}

// Leaves the setup disabled unless an enabled light casts shadows with positive strength and
// intensity. Otherwise it fits an orthographic box around the near slice of the view and batches
// the casters inside it.
void RenderSystem::BuildShadows(const CameraFrame& view, float aspect, const Camera& camera, ShadowSetup& out) {
  out = ShadowSetup{};
  Light* light = FirstDirectionalLight();
  if (!light || light->shadows == LightShadows::None || light->shadow_strength <= 0 || light->intensity <= 0) return;
  // Fit the light's box around the part of the view that gets shadows.
  const float n = std::max(camera.near_clip, 1e-3f);
  // The upper limit is never below the lower one, as std::clamp requires. With near 0.3 and far
  // 1000, a shadow distance of 60 is kept and 0 becomes 0.4.
  const float f = std::clamp(settings_.shadow_distance, n + 0.1f, std::max(camera.far_clip, n + 0.1f));
  glm::mat4 inv = glm::inverse(camera.projectionMatrixFor(aspect) * view.view);
  // Depth of the slice's far end in normalised device coordinates.
  glm::vec4 far_clip = camera.projectionMatrixFor(aspect) * glm::vec4(0, 0, f, 1);
  const float far_ndc = far_clip.w != 0 ? far_clip.z / far_clip.w : 1.0f;
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the x, y and depth side: i = 5 gives (1, -1, far_ndc). Dividing
    // by w afterwards undoes the perspective.
    glm::vec4 p = inv * glm::vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? far_ndc : -1, 1);
    corners[i] = glm::vec3(p) / p.w;
  }
  glm::vec3 centre(0);
  for (auto& c : corners) centre += c / 8.0f;
  // A sphere around the slice keeps its size as the camera turns, and rounding up hides small
  // float changes. A varying radius would change the texel size and defeat the snapping below.
  float radius = 0;
  for (auto& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);
  const glm::vec3 dir = glm::normalize(light->direction());
  // A light pointing almost straight up or down is nearly parallel to the y axis, and lookAt
  // cannot build a basis from parallel vectors.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // With radius 40 the eye sits 140 units behind the centre and the depth range is 0 to 180: the
  // sphere fills 100 to 180, and the first 100 are left for casters outside it.
  const float back = radius + 100.0f;  // casters behind the view still throw shadows into it
  glm::mat4 light_view = glm::lookAtLH(centre - dir * back, centre, up);
  // Snap the box to whole shadow-map texels so that shadows do not crawl as the camera moves.
  const float texel = 2 * radius / 2048.0f;
  // The world origin serves as a fixed reference point. With radius 64 a texel is 0.0625; an
  // origin at x = 10.1 leaves a remainder of 0.0375 and is moved to 10.0625, a whole number of
  // texels.
  glm::vec4 origin = light_view * glm::vec4(0, 0, 0, 1);
  glm::vec2 snap = glm::vec2(std::fmod(origin.x, texel), std::fmod(origin.y, texel));
  light_view = glm::translate(glm::mat4(1), glm::vec3(-snap, 0)) * light_view;
  glm::mat4 light_proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
  out.light_view_projection = light_proj * light_view;
  out.strength = std::clamp(light->shadow_strength, 0.0f, 1.0f);
  out.enabled = true;

  std::vector<std::pair<const MeshData*, glm::mat4>> casters;
  const Frustum light_frustum(out.light_view_projection);
  for (MeshRenderer* r : meshes_) {
    if (!r->cast_shadows || !r->isActiveAndEnabled() || !(camera.culling_mask & MaskOf(r->gameObject().layer())))
      continue;
    // Slot 0 alone decides whether the mesh casts, and the mesh is added once however many
    // materials it has.
    const Material& m = *r->sharedMaterial();
    if (m.isTransparent() || m.shader == "Sprite") continue;
    auto mesh = r->meshData();
    if (!mesh) continue;
    glm::mat4 model = r->transform().localToWorldMatrix();
    if (!light_frustum.Sees(mesh->bounds.Transformed(model))) continue;
    casters.emplace_back(mesh.get(), model);
  }
  // Only the mesh matters for a shadow batch, so grouping by address gives one draw per distinct
  // mesh.
  std::stable_sort(casters.begin(), casters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [mesh, model] : casters) {
    if (out.batches.empty() || out.batches.back().mesh != mesh) {
      DrawBatch b;
      b.mesh = mesh;
      b.first = uint32_t(out.instances.size());
      out.batches.push_back(b);
    }
    // A new batch starts with count 0, so this line counts its first instance too.
    out.batches.back().count += 1;
    out.instances.push_back({model});
  }
}

// Reuses the caller's frame, so everything from the previous one is reset or overwritten, except
// the quads, which FinishFrame sets.
void RenderSystem::BuildFrame(glm::ivec2 target, RenderFrame& out) {
  out.target_size = target;
  out.cameras.clear();
  out.stats = FrameStats{};
  out.lighting = LightingSetup{};
  out.lighting.ambient = settings_.ambient();
  if (Light* l = FirstDirectionalLight()) {
    out.lighting.direction = glm::normalize(l->direction());
    out.lighting.color = glm::vec3(l->color.r, l->color.g, l->color.b) * std::max(0.0f, l->intensity);
  }
  for (MeshRenderer* r : meshes_) r->visible_ = false;
  for (SpriteRenderer* s : sprites_) s->visible_ = false;
  for (Camera* c : CamerasByDepth()) {
    out.cameras.emplace_back();
    BuildCameraFrame(*c, target, out.cameras.back());
  }
  FrameStats& st = out.stats;
  st.cameras = int(out.cameras.size());
  for (const CameraFrame& cf : out.cameras) {
    st.batches += int(cf.batches.size());
    st.objects += cf.objects;
    for (const DrawBatch& b : cf.batches) st.triangles += int(b.count * b.mesh->triangleCount());
    if (cf.shadow.enabled) st.shadow_draw_calls += int(cf.shadow.batches.size());
    // Each outline entry is counted as two draw calls.
    st.outline_draw_calls += 2 * int(cf.outlines.size());
  }
  st.draw_calls = st.batches + st.shadow_draw_calls + st.outline_draw_calls;
}

void RenderSystem::DrawWorldTexts(const RenderFrame& frame) {
  const WorldText::Drawer& drawer = WorldText::drawer();
  if (!drawer || texts_.empty()) return;
  // BuildFrame made its camera frames from this same list, so index i means the same camera in
  // both as long as no camera changes in between.
  auto cams = CamerasByDepth();
  for (size_t i = 0; i < cams.size() && i < frame.cameras.size(); ++i) {
    const CameraFrame& cf = frame.cameras[i];
    const glm::mat4 vp = cf.projection * cf.view;
    for (WorldText* t : texts_) {
      if (!t->isActiveAndEnabled() || t->text.empty() || !(cams[i]->culling_mask & MaskOf(t->gameObject().layer())))
        continue;
      glm::vec4 clip = vp * glm::vec4(t->transform().position(), 1);
      // For a perspective camera w is the distance ahead, so this drops texts at or behind the eye
      // before the division.
      if (clip.w <= 1e-6f) continue;
      glm::vec3 ndc = glm::vec3(clip) / clip.w;
      if (ndc.z < -1 || ndc.z > 1) continue;
      // Maps -1..1 to the viewport's pixels: ndc.x = 0.5 in a viewport 800 wide starting at 0
      // gives 600.
      glm::vec2 screen(cf.viewport.x + (ndc.x * 0.5f + 0.5f) * cf.viewport.width,
                       cf.viewport.y + (ndc.y * 0.5f + 0.5f) * cf.viewport.height);
      // Converts a world height to pixels at the text's distance. Size 1 with projection[1][1] =
      // 1, w = 10 and a viewport 600 high gives 30.
      float pixels = t->size * cf.projection[1][1] / clip.w * cf.viewport.height * 0.5f;
      drawer(*t, screen, pixels);
    }
  }
}

void RenderSystem::Render() {
  GraphicsDevice* device = GraphicsDevice::Current();
  const glm::ivec2 target{Screen::width(), Screen::height()};
  // With nothing to draw on and no world texts to place, the frame is only built when someone
  // reads it: most headless frames are never looked at.
  if (!device && world_.headless() && (texts_.empty() || !WorldText::drawer())) {
    // The size is kept so that a later build uses the one in force now. The quads are still
    // flushed, or they would pile up from frame to frame.
    pending_target_ = target;
    quads_.Flush();
    return;
  }
  // This frame is built right away, so a request left from an earlier one must not overwrite it
  // later.
  pending_target_.reset();
  BuildFrame(target, frame_);
  // Comes before the flush so that quads submitted by the drawer belong to this frame, and after
  // BuildFrame because it uses the camera matrices.
  DrawWorldTexts(frame_);
  quads_.Flush();
  FinishFrame();
  if (device) device->DrawFrame(frame_);
}

// Needs the quads already flushed, and must run once per BuildFrame: it adds to draw_calls, so a
// second run would count the quads twice.
void RenderSystem::FinishFrame() {
  frame_.quads = &quads_.lastFrame();
  frame_.stats.quad_draw_calls = int(frame_.quads->commands.size());
  frame_.stats.draw_calls += frame_.stats.quad_draw_calls;
}

// Reads the scene as it stands at this call, so code about to tear the scene down has to call it
// first, as SceneUnloading does.
void RenderSystem::BuildPendingFrame() {
  if (!pending_target_) return;
  const glm::ivec2 target = *pending_target_;
  // Cleared before building, so a nested call made during the build returns at once instead of
  // starting another.
  pending_target_.reset();
  BuildFrame(target, frame_);
  FinishFrame();
}

// The reference is to the system's single frame, which the next build overwrites; copy what has to
// last longer.
const RenderFrame& RenderSystem::lastFrame() {
  BuildPendingFrame();
  return frame_;
}

void RenderSystem::BuildPendingFrameOf(World& world) {
  if (RenderSystem* r = Of(world)) r->BuildPendingFrame();
}

}  // namespace engine
