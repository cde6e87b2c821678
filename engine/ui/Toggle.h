#pragma once
// An on/off switch. A click flips it and calls onValueChanged with the new value; setting the
// value from code (SetIsOn) changes it silently, so code can reflect saved state without
// triggering the handlers meant for the player.
#include "engine/core/CallbackList.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Toggle : public Widget, public PointerClickHandler {
 public:
  bool is_on = false;
  // Shown while on (the check mark); may be empty.
  Ref<Graphic> graphic;
  CallbackList<bool> onValueChanged;

  bool isOn() const { return is_on; }
  // Silent: no handler is called.
  void SetIsOn(bool on);
  // As a click: flips when interactable and notifies.
  void Flip();
  void Submit() override { Flip(); }

  void OnEnable() override;
  void OnLateUpdate() override;  // the check mark follows is_on
  void OnPointerClick(const PointerEventData& e) override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Widget::Describe(t);
    t.Field("is_on", &Toggle::is_on);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
  }

 private:
  void ShowGraphic();
};

}  // namespace engine::ui
