/*
 * Paints canvas quads into a CPU image so that tests can check single pixels. Draw splits each
 * quad into two triangles, and Triangle samples the texture, tints it and blends it over what the
 * shared pixel buffer already holds. Order therefore matters: later lists and quads cover earlier
 * ones. At and Count read the buffer with y counted from the bottom, while Bytes returns it top
 * row first.
 */
#pragma once
// A tiny software painter for canvas draw lists (screen canvases): what the quad batcher would
// put on screen, checkable pixel by pixel without a GPU. Nearest texel, straight alpha blending.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/UITexture.h"

namespace ui_test {

class Raster {
 public:
  Raster(int width, int height, engine::Color clear) : w_(width), h_(height), px_(size_t(width) * height, clear) {}

  void Draw(const std::vector<engine::ui::CanvasDrawList>& lists) {
    for (const auto& list : lists)
      if (list.mode != engine::ui::CanvasRenderMode::WorldSpace)
        for (const auto& q : list.quads) {
          // Both triangles start at corner 0 and share the diagonal to corner 2, so a quad's
          // corners must run around its edge in order.
          Triangle(q, 0, 1, 2);
          Triangle(q, 0, 2, 3);
        }
  }

  // (x, y) from the bottom-left, as screen points.
  engine::Color At(int x, int y) const { return px_[size_t(h_ - 1 - y) * w_ + x]; }
  // Pixels in [x0, x1) × [y0, y1) that match `pred`.
  template <class P>
  int Count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y));
    return n;
  }
  // RGBA8, top row first.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(px_.size() * 4);
    // Clamping before the cast keeps a channel above 1 at 255 instead of wrapping; 0.5 gives
    // 127.5, which rounds to 128.
    for (const auto& c : px_)
      for (float v : {c.r, c.g, c.b, c.a}) out.push_back(uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
    return out;
  }

 private:
  void Triangle(const engine::ui::DrawQuad& q, int a, int b, int c) {
    const glm::vec2 p0(q.pos[a]), p1(q.pos[b]), p2(q.pos[c]);
    // Twice the signed area. Its sign follows the winding, and dividing by it makes the weights
    // positive inside for either turn, so mirrored quads are painted too.
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::abs(area) < 1e-6f) return;
    // The bounding box is cut to the image, which keeps the writes below inside the buffer.
    const int x0 = std::max(0, int(std::floor(std::min({p0.x, p1.x, p2.x}))));
    const int x1 = std::min(w_ - 1, int(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({p0.y, p1.y, p2.y}))));
    const int y1 = std::min(h_ - 1, int(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    engine::ui::UITexture* tex = q.texture;
    const std::vector<uint8_t>* texels = tex ? &tex->pixels() : nullptr;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        const float w0 = ((p1.x - p.x) * (p2.y - p.y) - (p2.x - p.x) * (p1.y - p.y)) / area;
        const float w1 = ((p2.x - p.x) * (p0.y - p.y) - (p0.x - p.x) * (p2.y - p.y)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const glm::vec2 uv = q.uv[a] * w0 + q.uv[b] * w1 + q.uv[c] * w2;
        engine::Color t = engine::Color::White();
        if (texels && !texels->empty()) {
          // A uv of exactly 1 on a 30 texel wide texture gives 30, one past the end, and is
          // clamped to 29.
          const int tx = std::clamp(int(uv.x * tex->width()), 0, tex->width() - 1);
          const int ty = std::clamp(int(uv.y * tex->height()), 0, tex->height() - 1);
          const uint8_t* s = &(*texels)[(size_t(ty) * tex->width() + tx) * 4];
          t = {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f};
        }
        // Both triangles pass corner 0 as `a`, so the whole quad takes that corner's colour with
        // no blending between corners.
        const engine::Color& vc = q.color[a];
        const engine::Color src{t.r * vc.r, t.g * vc.g, t.b * vc.b, t.a * vc.a};
        engine::Color& dst = px_[size_t(h_ - 1 - y) * w_ + x];
        dst = {src.r * src.a + dst.r * (1 - src.a), src.g * src.a + dst.g * (1 - src.a),
               src.b * src.a + dst.b * (1 - src.a), src.a + dst.a * (1 - src.a)};
      }
  }

  int w_, h_;
  std::vector<engine::Color> px_;
};

}  // namespace ui_test
