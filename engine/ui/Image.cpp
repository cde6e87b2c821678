/*
 * Builds an image's quads from its rectangle, sprite and draw colour. BuildMesh() picks the
 * texture and UV range, narrows the rectangle if the aspect is to be kept, then emits one quad, a
 * grid of up to nine, or a partly filled shape. Positions run upwards while v runs downwards, so
 * the top edge of a rectangle pairs with uv_min.y throughout. Radial fills go through
 * AddRadialFill(), which needs nothing from the image and can serve other callers.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Image, "Image");

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec2 MapUV(const Rect& rect, const glm::vec2& uv_min, const glm::vec2& uv_max, const glm::vec2& p) {
  // A rectangle without area maps every point to its bottom-left UV instead of dividing by zero.
  const glm::vec2 t = rect.size.x > 0 && rect.size.y > 0 ? (p - rect.min) / rect.size : glm::vec2(0);
  // uv_min is the top-left corner: v grows downwards.
  return {uv_min.x + (uv_max.x - uv_min.x) * t.x, uv_max.y + (uv_min.y - uv_max.y) * t.y};
}

// The point where a ray from the centre at `degrees` leaves the square [-1, 1]².
glm::vec2 SquareEdge(float degrees) {
  const float a = degrees * kPi / 180.0f;
  const glm::vec2 d{std::cos(a), std::sin(a)};
  // At 45 degrees (0.707, 0.707) / 0.707 gives (1, 1). Sine and cosine are never both zero, so the
  // divisor is not either.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

float Wrap360(float a) {
  // fmod keeps the sign, so -45 stays -45 here and becomes 315 below.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

}  // namespace

// Fans triangles out from the centre to the rectangle's edge. The angles are those of a square,
// later stretched to the rectangle, so on a wide one the corners still lie at 45 degrees and an
// eighth of the fill reaches from an edge's middle to a corner.
void AddRadialFill(UIMesh& mesh, UITexture* texture, const Rect& rect, const glm::vec2& uv_min,
                   const glm::vec2& uv_max, const Color& color, float amount, int origin, bool clockwise) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (amount >= 1) {
    mesh.AddRect(texture, rect.min, rect.max(), uv_min, uv_max, color);
    return;
  }
  // Origins 0 to 3 start at the middle of the bottom, right, top and left edge.
  static const float kOriginAngle[4] = {-90, 0, 90, 180};
  const float start = kOriginAngle[std::clamp(origin, 0, 3)];
  const float sweep = 360.0f * amount;
  const float dir = clockwise ? -1.0f : 1.0f;

  // Boundary of the swept wedge on the unit square: start, the corners passed, end.
  std::vector<std::pair<float, glm::vec2>> boundary;
  boundary.push_back({0.0f, SquareEdge(start)});
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Measured in the direction of travel, so one test serves both. From the bottom, clockwise
    // with amount 0.25, the sweep is 90: the corner at 225 has offset 45 and is kept, the one at
    // 135 has offset 135 and is not. The boundary is then (0, -1), (-1, -1), (-1, 0).
    const float offset = Wrap360(dir * (corner - start));
    if (offset > 0 && offset < sweep) boundary.push_back({offset, SquareEdge(corner)});
  }
  // The start stays first and the end is appended afterwards; only the corners between need
  // ordering.
  std::sort(boundary.begin() + 1, boundary.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  boundary.push_back({sweep, SquareEdge(start + dir * sweep)});

  const glm::vec2 centre = rect.center();
  const glm::vec2 half = rect.size * 0.5f;
  const auto place = [&](const glm::vec2& unit) { return centre + unit * half; };
  for (size_t i = 0; i + 1 < boundary.size(); ++i) {
    // Each slice is a triangle stored as a quad whose last corner is doubled.
    UIQuad q;
    q.texture = texture;
    const glm::vec2 a = place(boundary[i].second), b = place(boundary[i + 1].second);
    // The same turning order as every other quad (bottom-left, top-left, top-right: clockwise).
    if (clockwise) q.pos[0] = centre, q.pos[1] = a, q.pos[2] = b, q.pos[3] = b;
    else q.pos[0] = centre, q.pos[1] = b, q.pos[2] = a, q.pos[3] = a;
    for (int k = 0; k < 4; ++k) {
      // UVs come from the whole rectangle, so a growing fill uncovers the picture without
      // stretching it.
      q.uv[k] = MapUV(rect, uv_min, uv_max, q.pos[k]);
      q.color[k] = color;
    }
    mesh.quads.push_back(q);
  }
}

void Image::SetSprite(const std::string& name) { sprite = name.empty() ? nullptr : Sprite::ByName(name); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  const glm::vec2 px = sprite->PixelSize();
  // At 100 pixels per unit the size equals the sprite's pixels; at 50 it is twice that. The lower
  // bound prevents division by zero.
  if (px.x > 0 && px.y > 0) rt->SetSize(px * (100.0f / std::max(0.01f, sprite->pixels_per_unit)));
}

void Image::BuildMesh(UIMesh& mesh, float) {
  Rect r = rect();
  // Also protects the aspect division below from a zero height.
  if (r.size.x <= 0 || r.size.y <= 0) return;
  UITexture* texture = sprite ? sprite->Texture() : nullptr;
  glm::vec2 uv_min{0}, uv_max{1};
  if (texture) sprite->UV(uv_min, uv_max);
  else texture = UITexture::White().get();
  const Color c = DrawColor();

  if (preserve_aspect && sprite && type != ImageType::Sliced) {
    const glm::vec2 px = sprite->PixelSize();
    if (px.x > 0 && px.y > 0) {
      const float aspect = px.x / px.y;
      glm::vec2 size = r.size;
      // A square sprite in a 200 by 100 rectangle has 2 > 1, so the width drops to 100 and the
      // left edge moves in by 50 to stay centred.
      if (size.x / size.y > aspect) size.x = size.y * aspect;
      else size.y = size.x / aspect;
      r.min += (r.size - size) * 0.5f;
      r.size = size;
    }
  }

  switch (type) {
    case ImageType::Simple:
      mesh.AddRect(texture, r.min, r.max(), uv_min, uv_max, c);
      break;
    case ImageType::Sliced: {
      // The border holds left, bottom, right and top in sprite pixels. Without a sprite it is
      // zero, which leaves only the middle cell: a plain rectangle.
      glm::vec4 border = sprite ? sprite->border : glm::vec4(0);
      const glm::vec2 px = sprite ? sprite->PixelSize() : glm::vec2(1);
      const float unit = sprite ? 100.0f / std::max(0.01f, sprite->pixels_per_unit) : 1;
      // Borders shrink together when the rectangle is smaller than they are.
      glm::vec4 b = border * unit;
      // Borders of 30 and 30 in a width of 40 are scaled by 40/60 to 20 each, which leaves no
      // middle column.
      const float sx = b.x + b.z > r.size.x && b.x + b.z > 0 ? r.size.x / (b.x + b.z) : 1;
      const float sy = b.y + b.w > r.size.y && b.y + b.w > 0 ? r.size.y / (b.y + b.w) : 1;
      b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
      const float xs[4] = {r.min.x, r.min.x + b.x, r.max().x - b.z, r.max().x};
      const float ys[4] = {r.min.y, r.min.y + b.y, r.max().y - b.w, r.max().y};
      const glm::vec2 uv_span = uv_max - uv_min;
      // Uses the unshrunk border, so squeezed corners still show their whole artwork: 16 pixels of
      // a 64-pixel sprite is a quarter of the span.
      const float us[4] = {uv_min.x, uv_min.x + uv_span.x * (px.x > 0 ? border.x / px.x : 0),
                           uv_max.x - uv_span.x * (px.x > 0 ? border.z / px.x : 0), uv_max.x};
      // v runs top to bottom; ys bottom to top.
      const float vs[4] = {uv_max.y, uv_max.y - uv_span.y * (px.y > 0 ? border.y / px.y : 0),
                           uv_min.y + uv_span.y * (px.y > 0 ? border.w / px.y : 0), uv_min.y};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
          mesh.AddRect(texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c);
        }
      break;
    }
    case ImageType::Filled: {
      const float f = std::clamp(fill_amount, 0.0f, 1.0f);
      if (f <= 0) break;
      if (fill_method == FillMethod::Radial360) {
        AddRadialFill(mesh, texture, r, uv_min, uv_max, c, f, fill_origin, fill_clockwise);
        break;
      }
      glm::vec2 min = r.min, max = r.max();
      glm::vec2 umin = uv_min, umax = uv_max;
      if (fill_method == FillMethod::Horizontal) {
        // Size and UV are cut by the same fraction, so the picture is cropped, not squeezed. At
        // 0.25 a width of 200 leaves 50, kept against the right edge for origin 1 and against the
        // left for any other value.
        const float w = r.size.x * f, du = (uv_max.x - uv_min.x) * f;
        if (fill_origin == 1) min.x = max.x - w, umin.x = umax.x - du;
        else max.x = min.x + w, umax.x = umin.x + du;
      } else {
        const float h = r.size.y * f, dv = (uv_max.y - uv_min.y) * f;
        if (fill_origin == 1) min.y = max.y - h, umax.y = umin.y + dv;  // from the top
        else max.y = min.y + h, umin.y = umax.y - dv;
      }
      mesh.AddRect(texture, min, max, umin, umax, c);
      break;
    }
  }
}

}  // namespace engine::ui
