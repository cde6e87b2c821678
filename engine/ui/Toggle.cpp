/*
 * Keeps the graphic's enabled state equal to is_on, both right after a change made here and on
 * every late update, which picks up direct writes to the field.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Toggle, "Toggle");

void Toggle::SetIsOn(bool on) {
  is_on = on;
  ShowGraphic();
}

void Toggle::Flip() {
  if (!IsInteractable()) return;
  is_on = !is_on;
  ShowGraphic();
  onValueChanged.Invoke(is_on);
}

void Toggle::OnEnable() {
  Widget::OnEnable();
  ShowGraphic();
}

void Toggle::OnLateUpdate() {
  Widget::OnLateUpdate();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  if (e.button == PointerButton::Left) Flip();
}

void Toggle::ShowGraphic() {
  // SetEnabled is called only on a difference, because this runs every frame.
  if (Graphic* g = graphic.get())
    if (g->enabled() != is_on) g->SetEnabled(is_on);
}

}  // namespace engine::ui
