#pragma once
// A number picked with a left and a right button between value_min and value_max; every press
// reports the value, also one that stayed at its bound.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class IntSelector : public engine::Component {
 public:
  int value = 0;
  int value_min = 0;
  int value_max = 99;
  engine::Ref<engine::ui::Text> value_text;
  engine::CallbackList<int> onChange;

  void OnFirstFrame() override { Refresh(); }
  // Not clamped: code may set any value.
  void SetValue(int v);
  void OnClickLeft();
  void OnClickRight();
  void Refresh();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("value", &IntSelector::value);
    t.Field("value_min", &IntSelector::value_min);
    t.Field("value_max", &IntSelector::value_max);
    t.Field("value_text", &IntSelector::value_text);
    t.Field("onChange", &IntSelector::onChange);
    t.Method("SetValue", &IntSelector::SetValue);
    t.Method("OnClickLeft", &IntSelector::OnClickLeft);
    t.Method("OnClickRight", &IntSelector::OnClickRight);
  }

 private:
  void Step(int by);
};

}  // namespace Quarrow
