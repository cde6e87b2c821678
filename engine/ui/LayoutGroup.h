#pragma once
// Places the active children of its object one after another (horizontal or vertical) or in a
// grid, each canvas pass, before the children lay themselves out. Children are pinned to the
// group's top-left corner; a LayoutElement can take a child out (ignore_layout) or give its size.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("left", &Padding::left);
    t.Field("right", &Padding::right);
    t.Field("top", &Padding::top);
    t.Field("bottom", &Padding::bottom);
  }
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  // Where the block of children sits when it is smaller than the group.
  TextAnchor child_alignment = TextAnchor::UpperLeft;

  void OnCreate() override;
  // Positions (and sizes) the children now; the canvas pass calls it.
  virtual void ArrangeChildren() = 0;
  // The children it places, in sibling order.
  std::vector<RectTransform*> LaidOutChildren() const;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("padding", &LayoutGroup::padding);
    t.Field("child_alignment", &LayoutGroup::child_alignment);
  }

 protected:
  // Places `child` with its top-left corner at (x, y) from the group's top-left (y down), size `size`.
  static void Place(RectTransform& group, RectTransform& child, float x, float y, const glm::vec2& size);
};

// A row (horizontal) or column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Sizes set by the group: along the axis the preferred size (LayoutElement, label, sprite),
  // across it the group's inner size when the matching force-expand flag is set.
  bool control_child_width = false;
  bool control_child_height = false;
  // Leftover space is shared out among the children (by flexible size, equally by default).
  bool child_force_expand_width = false;
  bool child_force_expand_height = false;

  void ArrangeChildren() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    LayoutGroup::Describe(t);
    t.Field("spacing", &LinearLayoutGroup::spacing);
    t.Field("control_child_width", &LinearLayoutGroup::control_child_width);
    t.Field("control_child_height", &LinearLayoutGroup::control_child_height);
    t.Field("child_force_expand_width", &LinearLayoutGroup::child_force_expand_width);
    t.Field("child_force_expand_height", &LinearLayoutGroup::child_force_expand_height);
  }

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// The preferred size of a child: its LayoutElement's sizes, else a label's preferred size, else
// its image's sprite size, else 0.
glm::vec2 PreferredSize(RectTransform& child);
glm::vec2 FlexibleSize(RectTransform& child);

}  // namespace engine::ui
