#pragma once
// A value between min_value and max_value, set by pressing or dragging along the slider. The
// fill rectangle stretches from the start to the value; the handle sits at the value.
// SetValue calls onValueChanged when the value changes; SetValueWithoutNotify does not.
#include "engine/core/CallbackList.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Widget, public PointerDragHandler {
 public:
  float value = 0;
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_rect;
  Ref<RectTransform> handle_rect;
  CallbackList<float> onValueChanged;

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 between min_value and max_value.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnEnable() override;
  void OnLateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Widget::Describe(t);
    t.Field("value", &Slider::value);
    t.Field("min_value", &Slider::min_value);
    t.Field("max_value", &Slider::max_value);
    t.Field("whole_numbers", &Slider::whole_numbers);
    t.Field("direction", &Slider::direction);
    t.Field("fill_rect", &Slider::fill_rect);
    t.Field("handle_rect", &Slider::handle_rect);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
  }

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const glm::vec2& screen);
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::SliderDirection> {
  using T = engine::ui::SliderDirection;
  static constexpr std::pair<const char*, T> values[] = {{"LeftToRight", T::LeftToRight},
                                                         {"RightToLeft", T::RightToLeft},
                                                         {"BottomToTop", T::BottomToTop},
                                                         {"TopToBottom", T::TopToBottom}};
};
