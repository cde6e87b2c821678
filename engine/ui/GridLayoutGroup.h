#pragma once
// Children in cells of one size, row by row (or column by column), from a start corner: the
// slot grids of the inventory, crafting and shop panels.
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cell_size{100, 100};
  glm::vec2 spacing{0, 0};
  GridCorner start_corner = GridCorner::UpperLeft;
  GridAxis start_axis = GridAxis::Horizontal;
  // Flexible fits as many columns (or rows) as the group's inner size takes, at least one.
  GridConstraint constraint = GridConstraint::Flexible;
  int constraint_count = 2;

  // Columns and rows for `count` children.
  glm::ivec2 GridSize(int count) const;
  void ArrangeChildren() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    LayoutGroup::Describe(t);
    t.Field("cell_size", &GridLayoutGroup::cell_size);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("start_corner", &GridLayoutGroup::start_corner);
    t.Field("start_axis", &GridLayoutGroup::start_axis);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraint_count", &GridLayoutGroup::constraint_count);
  }
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::GridCorner> {
  using T = engine::ui::GridCorner;
  static constexpr std::pair<const char*, T> values[] = {
      {"UpperLeft", T::UpperLeft}, {"UpperRight", T::UpperRight}, {"LowerLeft", T::LowerLeft}, {"LowerRight", T::LowerRight}};
};
template <>
struct engine::EnumNames<engine::ui::GridAxis> {
  using T = engine::ui::GridAxis;
  static constexpr std::pair<const char*, T> values[] = {{"Horizontal", T::Horizontal}, {"Vertical", T::Vertical}};
};
template <>
struct engine::EnumNames<engine::ui::GridConstraint> {
  using T = engine::ui::GridConstraint;
  static constexpr std::pair<const char*, T> values[] = {
      {"Flexible", T::Flexible}, {"FixedColumnCount", T::FixedColumnCount}, {"FixedRowCount", T::FixedRowCount}};
};
