#pragma once
// Alpha and pointer behaviour for a whole subtree; groups multiply (alpha) and combine (the
// flags must hold in every group above) down to the nearest group with ignore_parent_groups.
//   alpha            multiplies the colour alpha of everything drawn below
//   interactable     false makes buttons, toggles and sliders below ignore the pointer
//   blocks_pointer   false makes the subtree transparent to the pointer: taps go through to
//                    whatever lies behind, the world included
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_pointer = true;
  bool ignore_parent_groups = false;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocks_pointer", &CanvasGroup::blocks_pointer);
    t.Field("ignore_parent_groups", &CanvasGroup::ignore_parent_groups);
  }
};

// What the groups above an object (itself included) amount to.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocks_pointer = true;

  // The state below `object`'s own groups, given the state of its parent.
  static GroupState Below(const GameObject& object, const GroupState& parent);
  // Walks up from `object` to the root.
  static GroupState Of(const GameObject& object);
};

}  // namespace engine::ui
