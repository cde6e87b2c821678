#pragma once
// The base of the controls the player presses (buttons, toggles, sliders): the interactable
// flag, the hover and press state, and a colour tint of the target graphic for each state.
// A control takes the pointer only while it is interactable, enabled and every canvas group
// above it is interactable. A control with the keyboard focus (KeyboardNavigation) shows the
// highlighted tint, and Submit is what the keyboard's press does to it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

enum class WidgetTransition { None, ColorTint };

class Widget : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
 public:
  bool interactable = true;
  Ref<Graphic> target_graphic;  // empty: the graphic on its own object
  WidgetTransition transition = WidgetTransition::ColorTint;
  Color normal_color = Color::White();
  Color highlighted_color{0.96f, 0.96f, 0.96f, 1};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  bool isFocused() const { return focused_; }
  void SetFocused(bool focused);
  Graphic* targetGraphic() const;
  // The keyboard's press: what a click does, for controls a click acts on (nothing by default).
  virtual void Submit() {}

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;  // the tint follows the state
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("interactable", &Widget::interactable);
    t.Field("target_graphic", &Widget::target_graphic);
    t.Field("transition", &Widget::transition);
    t.Field("normal_color", &Widget::normal_color);
    t.Field("highlighted_color", &Widget::highlighted_color);
    t.Field("pressed_color", &Widget::pressed_color);
    t.Field("disabled_color", &Widget::disabled_color);
    t.Method("SetInteractable", &Widget::SetInteractable);
  }

 protected:
  void ApplyTint();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::WidgetTransition> {
  using T = engine::ui::WidgetTransition;
  static constexpr std::pair<const char*, T> values[] = {{"None", T::None}, {"ColorTint", T::ColorTint}};
};
