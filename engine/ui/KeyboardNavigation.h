#pragma once
// Keyboard play of a screen's controls, for players without a pointer. Placed on a canvas (or any
// object above the controls), it keeps one of the controls below it focused:
//   Tab, and the arrow keys when `arrows` is on   the next control in reading order (rows from
//                                                 the top, left to right in a row)
//   Shift+Tab, and up and left arrows             the previous one
//   Return, the keypad's Enter, Space             Submit on the focused control (a click)
// Only controls a pointer could press take part: enabled, interactable, under groups that block
// the pointer and are not fully transparent. With nothing focused (or the focused control gone
// or no longer pressable) a move key focuses the first control, or the last for a backward move;
// a press key with nothing focused does nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class Widget;

class KeyboardNavigation : public Component {
 public:
  bool arrows = true;  // off where the arrow keys mean something else (a camera)
  bool wrap = true;    // past the last control comes the first again

  // The focused control when it is still pressable, else nullptr.
  Widget* focused() const;
  // nullptr clears the focus.
  void Focus(Widget* widget);
  // The pressable controls below this object, in navigation order.
  std::vector<Widget*> Controls() const;
  void Next();
  void Previous();
  // Submit on the focused control; false when nothing is focused.
  bool SubmitFocused();

  void OnUpdate() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("arrows", &KeyboardNavigation::arrows);
    t.Field("wrap", &KeyboardNavigation::wrap);
    t.Method("Next", &KeyboardNavigation::Next);
    t.Method("Previous", &KeyboardNavigation::Previous);
  }

 private:
  void Move(int step);
  Ref<Widget> focused_;
};

}  // namespace engine::ui
