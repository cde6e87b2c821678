/*
 * Keeps a number within its limits and shows it by moving the anchors of the fill and the handle.
 * A left press or drag is turned into a fraction of the slider's area and ends in SetValue, which
 * clamps, updates the visuals and then notifies. The visuals are also refreshed in every late
 * update, so fields written directly show up without a call.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Slider, "Slider");

float Slider::Clamp(float v) const {
  // Sorted because std::clamp needs lo <= hi, while a slider may have its limits swapped. NaN and
  // both infinities become the lower limit.
  const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return whole_numbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  // Compared after clamping, so dragging on past an end does not notify again. The value is stored
  // before the callbacks run, so they read the new one.
  if (v == value) return;
  value = v;
  UpdateVisuals();
  onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamp(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (max_value == min_value) return 0;
  // Swapped limits work as well: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_value + (max_value - min_value) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnEnable() {
  Widget::OnEnable();
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::OnLateUpdate() {
  Widget::OnLateUpdate();
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Widget::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(const glm::vec2& screen) {
  // The area the value maps onto: the fill's parent (the fill area), else the slider itself.
  RectTransform* area = nullptr;
  if (RectTransform* fill = fill_rect.get()) area = fill->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  glm::vec2 local;
  if (!area || !area->ScreenPointToLocal(screen, local)) return;
  const Rect r = area->rect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // With r.min.x = -100 and a width of 200, local.x = 50 gives 0.75, or 0.25 once reversed. Points
  // outside the area go past 0 or 1 and are clamped in SetNormalizedValue.
  float t = horizontal ? (r.size.x > 0 ? (local.x - r.min.x) / r.size.x : 0) : (r.size.y > 0 ? (local.y - r.min.y) / r.size.y : 0);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fill_rect.get()) {
    glm::vec2 min = fill->anchor_min, max = fill->anchor_max;
    // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. Anchors on the other axis
    // keep their values.
    if (reversed) min[axis] = 1 - t, max[axis] = 1;
    else min[axis] = 0, max[axis] = t;
    fill->anchor_min = min;
    fill->anchor_max = max;
  }
  if (RectTransform* handle = handle_rect.get()) {
    const float at = reversed ? 1 - t : t;
    // Both anchors meet on this axis, so the handle's length along it is its own size_delta.
    handle->anchor_min[axis] = at;
    handle->anchor_max[axis] = at;
  }
}

}  // namespace engine::ui
