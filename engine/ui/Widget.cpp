/*
 * Keeps hover, press and focus flags from pointer and focus calls and turns them into the target
 * graphic's tint. ApplyTint runs after each flag change, and again every late update because
 * interactable, the colours or a canvas group can change without an event.
 */
#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Widget::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupState::Of(gameObject()).interactable;
}

Graphic* Widget::targetGraphic() const {
  if (Graphic* g = target_graphic.get()) return g;
  return GetComponent<Graphic>();
}

void Widget::SetFocused(bool focused) {
  focused_ = focused;
  ApplyTint();
}

void Widget::OnEnable() { ApplyTint(); }

void Widget::OnDisable() {
  // Cleared so that a control enabled again does not start out hovered, pressed or focused.
  hovered_ = pressed_ = focused_ = false;
  ApplyTint();
}

void Widget::OnLateUpdate() { ApplyTint(); }

void Widget::OnPointerDown(const PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Widget::OnPointerUp(const PointerEventData& e) {
  // Interactability is not checked here, so a press still ends if the control was switched off
  // while held.
  if (e.button != PointerButton::Left) return;
  pressed_ = false;
  ApplyTint();
}

void Widget::OnPointerEnter(const PointerEventData&) {
  hovered_ = true;
  ApplyTint();
}

void Widget::OnPointerExit(const PointerEventData&) {
  hovered_ = false;
  ApplyTint();
}

void Widget::ApplyTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (transition == WidgetTransition::None) {
    g->tint = Color::White();
    return;
  }
  // The order decides: disabled beats everything, and a press dragged off the control falls back
  // to the highlighted colour.
  if (!IsInteractable()) g->tint = disabled_color;
  else if (pressed_ && hovered_) g->tint = pressed_color;
  else if (hovered_ || pressed_ || focused_) g->tint = highlighted_color;
  else g->tint = normal_color;
}

}  // namespace engine::ui
