#pragma once
// How a child wants to be treated by the layout group above it. Negative sizes are unset: the
// child's own size (or a label's preferred size) counts.
#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement : public Component {
 public:
  bool ignore_layout = false;
  float preferred_width = -1;
  float preferred_height = -1;
  // Share of the leftover space when the group expands its children (0: none).
  float flexible_width = -1;
  float flexible_height = -1;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("ignore_layout", &LayoutElement::ignore_layout);
    t.Field("preferred_width", &LayoutElement::preferred_width);
    t.Field("preferred_height", &LayoutElement::preferred_height);
    t.Field("flexible_width", &LayoutElement::flexible_width);
    t.Field("flexible_height", &LayoutElement::flexible_height);
  }
};

}  // namespace engine::ui
