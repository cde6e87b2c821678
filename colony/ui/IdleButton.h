#pragma once
// The idle colonists' button: every 0.4 s it counts the idle colonists and is seen, and takes
// taps, only while there is one (alpha 0 and transparent to the pointer otherwise). It says why
// the first of them is idle; a tap selects the next idle colonist in turn.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class IdleButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> idle_count;
  engine::Ref<engine::ui::Text> reason;  // why the first idle colonist is idle; may be none
  engine::Ref<engine::ui::CanvasGroup> canvas_group;  // its own, found at creation
  float timer = 0;  // seconds since the last count

  static constexpr float kRefreshRate = 0.4f;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  void SetVisible(bool visible);
  bool IsVisible() const { return visible_; }
  void SlowUpdate();
  // Nothing while hidden.
  void OnClick();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("idle_count", &IdleButton::idle_count);
    t.Field("reason", &IdleButton::reason);
    t.Method("OnClick", &IdleButton::OnClick);
  }

 private:
  bool visible_ = false;
};

}  // namespace Quarrow
