#include "colony/ui/UIPanel.h"

#include <algorithm>

#include "colony/ui/SelectPanel.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(UIPanel, "UIPanel");

namespace {

constexpr float kInstantSpeed = 0.01f;
constexpr float kHiddenAlpha = 0.01f;

}  // namespace

void UIPanel::OnCreate() {
  if (!canvas_group) canvas_group.Reset(GetComponent<engine::ui::CanvasGroup>());
  SetAlpha(0);
  visible = false;
}

void UIPanel::OnUpdate() {
  const float step = (visible ? display_speed : -display_speed) * engine::Time::unscaledDeltaTime();
  SetAlpha(std::clamp(alpha_ + step, 0.0f, 1.0f));
  if (alpha_ < kHiddenAlpha && !visible) AfterHide();
}

void UIPanel::Toggle(bool instant) {
  if (visible)
    Hide(instant);
  else
    Show(instant);
}

void UIPanel::Show(bool instant) {
  // Activating first: a panel authored inactive gets its creation step now, which hides it.
  gameObject().SetActive(true);
  if (!screen_side.empty())
    for (UIPanel* other : gameObject().world().FindObjectsOfType<UIPanel>())
      if (other != this && other->visible && other->screen_side == screen_side) other->Hide(false);
  visible = true;
  if (instant || display_speed < kInstantSpeed) SetAlpha(1);
  onShow.Invoke();
}

void UIPanel::Hide(bool instant) {
  visible = false;
  if (instant || display_speed < kInstantSpeed) SetAlpha(0);
  onHide.Invoke();
}

void UIPanel::AfterHide() {
  gameObject().SetActive(false);
  // A fade-out ends 0.2 s after the selection it showed was replaced; the select panel showing
  // the new selection keeps it.
  if (!SelectPanel::IsAnyShowing()) Selectable::UnselectAll();
}

void UIPanel::SetVisible(bool visi) {
  if (visi && !visible)
    Show(false);
  else if (!visi && visible)
    Hide(false);
}

void UIPanel::SetAlpha(float alpha) {
  alpha_ = alpha;
  if (engine::ui::CanvasGroup* group = canvas_group.get()) group->alpha = alpha;
}

}  // namespace Quarrow
