#pragma once
// A push button: a left click (down and up over it) calls onClick while it is interactable.
#include "engine/core/CallbackList.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget, public PointerClickHandler {
 public:
  CallbackList<> onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // A click from code (keyboard shortcuts, tools): the same as the player's, interactable only.
  void Press();
  void Submit() override { Press(); }

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Widget::Describe(t);
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
  }
};

}  // namespace engine::ui
