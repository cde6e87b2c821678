/*
 * Routes pointer clicks and code presses through Press, which alone checks whether the button is
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Button, "Button");

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.button == PointerButton::Left) Press();
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
