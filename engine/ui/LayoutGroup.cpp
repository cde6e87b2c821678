/*
 * Computes where a row, column or grid puts its children and writes the result to their
 * RectTransforms. The arranging methods take the children from LaidOutChildren, work from the
 * group's top-left corner with y down, and hand each rectangle to Place, which converts it to
 * anchors and pivot. Rows and columns share one algorithm written for a main axis and a cross
 * axis, fed by PreferredSize and FlexibleSize. The grid gives its children cell_size and takes its
 * column and row counts from GridSize.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(LayoutElement, "LayoutElement");
ENGINE_REGISTER_TYPE(HorizontalLayoutGroup, "HorizontalLayoutGroup");
ENGINE_REGISTER_TYPE(VerticalLayoutGroup, "VerticalLayoutGroup");
ENGINE_REGISTER_TYPE(GridLayoutGroup, "GridLayoutGroup");

namespace {
// Alignment as fractions of the free space: x from the left, y from the top.
glm::vec2 AlignmentFraction(TextAnchor a) {
  // Relies on the anchors being numbered row by row from the upper left, three to a row: value 5
  // is column 2, row 1, giving (1, 0.5).
  const int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  return {column * 0.5f, row * 0.5f};
}
}  // namespace

void LayoutGroup::OnCreate() { EnsureRectTransform(gameObject()); }

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf() || child->IsDestroyed()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    // A disabled LayoutElement does not count, so its child stays in the layout.
    if (auto* le = child->GetComponent<LayoutElement>(); le && le->enabled() && le->ignore_layout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Place(RectTransform& group, RectTransform& child, float x, float y, const glm::vec2& size) {
  (void)group;
  child.anchor_min = child.anchor_max = {0, 1};
  child.size_delta = size;
  // Moves from the corner to the pivot and flips y, which is up here: a 100 by 40 child with a
  // centred pivot at (10, 20) gets (60, -40).
  child.anchored_position = {x + child.pivot.x * size.x, -(y + (1 - child.pivot.y) * size.y)};
}

// Later sources override earlier ones: an enabled label replaces the sprite's size whole, then a
// LayoutElement replaces just the axes it sets to 0 or more.
glm::vec2 PreferredSize(RectTransform& child) {
  // Never the child's current size: the group set it, and a second pass must not grow it.
  glm::vec2 size{0};
  if (auto* image = child.GetComponent<Image>(); image && image->enabled() && image->sprite)
    size = image->sprite->PixelSize() * (100.0f / std::max(0.01f, image->sprite->pixels_per_unit));
  if (auto* text = child.GetComponent<Text>(); text && text->enabled()) size = text->preferredSize();
  if (auto* le = child.GetComponent<LayoutElement>(); le && le->enabled()) {
    if (le->preferred_width >= 0) size.x = le->preferred_width;
    if (le->preferred_height >= 0) size.y = le->preferred_height;
  }
  return size;
}

// -1 on an axis means unset, which the caller must tell apart from an explicit 0.
glm::vec2 FlexibleSize(RectTransform& child) {
  glm::vec2 flex{-1, -1};
  if (auto* le = child.GetComponent<LayoutElement>(); le && le->enabled()) flex = {le->flexible_width, le->flexible_height};
  return flex;
}

void LinearLayoutGroup::ArrangeChildren() {
  RectTransform* group = GetComponent<RectTransform>();
  if (!group) return;
  const std::vector<RectTransform*> children = LaidOutChildren();
  if (children.empty()) return;
  // a indexes the axis the children follow and c the one across it, so the code below serves both
  // rows and columns.
  const int a = vertical_ ? 1 : 0, c = 1 - a;
  const glm::vec2 inner = group->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
  const bool control[2] = {control_child_width, control_child_height};
  const bool expand[2] = {child_force_expand_width, child_force_expand_height};

  std::vector<glm::vec2> sizes;
  std::vector<float> weights;
  // Starts with the gaps between children; the early return on an empty list keeps size() - 1 from
  // wrapping around.
  float total = spacing * float(children.size() - 1);
  float weight_sum = 0;
  for (RectTransform* child : children) {
    const glm::vec2 pref = PreferredSize(*child);
    glm::vec2 size = child->size();
    if (control[a]) size[a] = pref[a];
    if (control[c]) size[c] = expand[c] ? inner[c] : pref[c];
    sizes.push_back(size);
    total += size[a];
    const float flex = FlexibleSize(*child)[a];
    // An explicit weight wins over the expand flag: 0 keeps a child out of the sharing, and a
    // positive one takes a share even with the flag off.
    const float w = flex >= 0 ? flex : (expand[a] ? 1.0f : 0.0f);
    weights.push_back(w);
    weight_sum += w;
  }

  const float leftover = inner[a] - total;
  std::vector<float> slot_extra(children.size(), 0);
  float block = total;
  // Children that overflow the group are not shrunk. With 300 inside, two children of 50 and a
  // spacing of 10, leftover is 190; weights 1 and 1 give 95 each.
  if (leftover > 0 && weight_sum > 0) {
    for (size_t i = 0; i < children.size(); ++i) {
      const float share = leftover * weights[i] / weight_sum;
      // A child whose size the group does not control keeps it, and its share becomes empty room
      // in its slot, where the alignment places it.
      if (control[a]) sizes[i][a] += share;
      else slot_extra[i] = share;
    }
    block = inner[a];
  }

  const glm::vec2 align = AlignmentFraction(child_alignment);
  const float start[2] = {padding.left, padding.top};
  // The clamp makes an overflowing block start at the padding edge instead of being pushed out
  // before it.
  float pos = start[a] + std::max(0.0f, inner[a] - block) * align[a];
  for (size_t i = 0; i < children.size(); ++i) {
    glm::vec2 xy;
    xy[a] = pos + slot_extra[i] * align[a];
    xy[c] = start[c] + (inner[c] - sizes[i][c]) * align[c];
    Place(*group, *children[i], xy.x, xy.y, sizes[i]);
    pos += sizes[i][a] + slot_extra[i] + spacing;
  }
}

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
  if (count <= 0) return {0, 0};
  RectTransform* group = GetComponent<RectTransform>();
  const glm::vec2 inner = (group ? group->size() : glm::vec2(0)) -
                          glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
  const auto fit = [](float space, float cell, float gap) {
    const float step = cell + gap;
    // n cells need only n - 1 gaps, hence the added gap: 320 of space with cells of 100 and gaps
    // of 10 gives 330 / 110 = 3. The 0.001 absorbs rounding error, and the minimum of 1 keeps the
    // divisions by the result valid.
    return step > 0 ? std::max(1, int(std::floor((space + gap + 0.001f) / step))) : 1;
  };
  int cols, rows;
  if (constraint == GridConstraint::FixedColumnCount) {
    cols = std::max(1, constraint_count);
    // Rounds up, so a part-filled last row counts: 7 children in 3 columns need 3 rows.
    rows = (count + cols - 1) / cols;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::max(1, constraint_count);
    cols = (count + rows - 1) / rows;
  } else if (start_axis == GridAxis::Horizontal) {
    cols = fit(inner.x, cell_size.x, spacing.x);
    rows = (count + cols - 1) / cols;
  } else {
    rows = fit(inner.y, cell_size.y, spacing.y);
    cols = (count + rows - 1) / rows;
  }
  // Drops places the first line cannot fill, so the alignment works on the occupied width: 3
  // children with 5 fixed columns, filled horizontally, count as 3 columns.
  if (start_axis == GridAxis::Horizontal) cols = std::min(cols, count);
  else rows = std::min(rows, count);
  return {cols, rows};
}

void GridLayoutGroup::ArrangeChildren() {
  RectTransform* group = GetComponent<RectTransform>();
  if (!group) return;
  const std::vector<RectTransform*> children = LaidOutChildren();
  const int n = int(children.size());
  if (n == 0) return;
  const glm::ivec2 grid = GridSize(n);
  const glm::vec2 inner = group->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
  // 3 by 2 cells of 100 by 50 with a spacing of 10 make a block of 320 by 110.
  const glm::vec2 block = glm::vec2(grid) * cell_size + glm::max(glm::vec2(grid) - 1.0f, 0.0f) * spacing;
  const glm::vec2 offset = glm::vec2(padding.left, padding.top) + (inner - block) * AlignmentFraction(child_alignment);
  for (int i = 0; i < n; ++i) {
    int col, row;
    if (start_axis == GridAxis::Horizontal) col = i % grid.x, row = i / grid.x;
    else row = i % grid.y, col = i / grid.y;
    // Mirrors the finished cell index, so the fill order stays the same: with 3 columns and an
    // upper right start, child 0 lands in column 2.
    if (start_corner == GridCorner::UpperRight || start_corner == GridCorner::LowerRight) col = grid.x - 1 - col;
    if (start_corner == GridCorner::LowerLeft || start_corner == GridCorner::LowerRight) row = grid.y - 1 - row;
    Place(*group, *children[i], offset.x + col * (cell_size.x + spacing.x), offset.y + row * (cell_size.y + spacing.y),
          cell_size);
  }
}

}  // namespace engine::ui
