#pragma once
// What a graphic draws: textured quads with a colour per corner. Corners go bottom-left,
// top-left, top-right, bottom-right (two triangles 0-1-2 and 0-2-3), so a quad may be any
// convex four-corner shape (radial fills cut rectangles at an angle; a triangle repeats a
// corner). Graphics fill it in their own rectangle's units; the canvas moves it to the screen
// or the world.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine::ui {

class UITexture;

template <class Position>
struct BasicQuad {
  UITexture* texture = nullptr;
  Position pos[4];
  glm::vec2 uv[4];  // (0, 0) is the texture's top-left
  Color color[4];
};

using UIQuad = BasicQuad<glm::vec2>;

struct UIMesh {
  std::vector<UIQuad> quads;

  // An axis-aligned quad from `min` to `max`, uv from uv_min (top-left) to uv_max.
  void AddRect(UITexture* texture, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uv_min,
               const glm::vec2& uv_max, const Color& color) {
    UIQuad q;
    q.texture = texture;
    q.pos[0] = {min.x, min.y}, q.pos[1] = {min.x, max.y}, q.pos[2] = {max.x, max.y}, q.pos[3] = {max.x, min.y};
    q.uv[0] = {uv_min.x, uv_max.y}, q.uv[1] = {uv_min.x, uv_min.y}, q.uv[2] = {uv_max.x, uv_min.y}, q.uv[3] = {uv_max.x, uv_max.y};
    for (auto& c : q.color) c = color;
    quads.push_back(q);
  }
};

// Area of a quad's polygon (corners in order); for tests and hit checks of fills.
inline float QuadArea(const UIQuad& q) {
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2& p = q.pos[i];
    const glm::vec2& n = q.pos[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return std::abs(a) * 0.5f;
}

}  // namespace engine::ui
