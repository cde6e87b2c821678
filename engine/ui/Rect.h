#pragma once
// An axis-aligned rectangle in a rect transform's own units: `min` is the bottom-left corner.
#include <glm/glm.hpp>

namespace engine::ui {

struct Rect {
  glm::vec2 min{0};
  glm::vec2 size{0};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  // Edges included.
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  // The point at normalized position `t` (0,0 bottom-left, 1,1 top-right).
  glm::vec2 At(const glm::vec2& t) const { return min + size * t; }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
