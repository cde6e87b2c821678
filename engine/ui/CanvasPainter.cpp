// Draws the canvases through the renderer's screen-space quad batch and gives the canvas the
// main camera's projection. Textures of sprites and glyph pages are uploaded when first drawn
// and again whenever their pixels change.
#include <array>
#include <map>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadBatch.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/ViewHooks.h"

namespace engine::ui {
namespace {

struct Uploaded {
  TextureHandle handle = kWhiteTexture;
  uint64_t version = 0;
};

TextureHandle HandleFor(UITexture* texture) {
  if (!texture || texture == UITexture::White().get()) return kWhiteTexture;
  static std::map<uint64_t, Uploaded> uploaded;  // by texture id (never reused)
  const std::vector<uint8_t>& pixels = texture->pixels();
  Uploaded& u = uploaded[texture->id()];
  if (u.version == texture->version() && Textures::Exists(u.handle) && u.handle != kWhiteTexture) return u.handle;
  if (u.handle != kWhiteTexture && Textures::Exists(u.handle) &&
      Textures::Size(u.handle) == glm::ivec2(texture->width(), texture->height())) {
    Textures::Update(u.handle, 0, 0, texture->width(), texture->height(), pixels.data());
  } else {
    u.handle = Textures::Create(texture->width(), texture->height(), pixels.data());
  }
  u.version = texture->version();
  return u.handle;
}

void Paint(World& world, std::vector<CanvasDrawList>& lists) {
  QuadBatch& batch = QuadBatch::Of(world);
  Camera* camera = nullptr;
  for (CanvasDrawList& list : lists) {
    const bool screen = list.mode != CanvasRenderMode::WorldSpace;
    if (!screen && !camera && !(camera = Camera::main())) continue;
    for (const DrawQuad& q : list.quads) {
      // Canvas quads turn bottom-left, top-left, top-right; the batch wants the other way round,
      // and its v runs up.
      std::array<QuadVertex, 4> corners;
      bool visible = true;
      for (int k = 0; k < 4; ++k) {
        const int from = k == 0 ? 0 : 4 - k;
        glm::vec3 p = q.pos[from];
        if (!screen) {
          p = camera->WorldToScreenPoint(p);
          visible = visible && p.z > 0;
        }
        corners[k].position = glm::vec2(p);
        corners[k].uv = {q.uv[from].x, 1 - q.uv[from].y};
        corners[k].color = q.color[from];
      }
      if (visible) batch.DrawCorners(HandleFor(q.texture), corners);
    }
  }
}

const bool kRegistered = [] {
  UISystem::SetPainter(Paint);
  ViewHooks& hooks = GetViewHooks();
  hooks.world_to_screen = [](World&, const glm::vec3& world) -> std::optional<glm::vec3> {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(world);
  };
  hooks.screen_ray = [](World&, const glm::vec2& screen) -> std::optional<ScreenRay> {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay({screen, 0});
    return ScreenRay{ray.origin, ray.direction};
  };
  return true;
}();

}  // namespace
}  // namespace engine::ui
