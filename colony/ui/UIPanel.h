#pragma once
// The base of every screen of the colony: a panel that fades its canvas group in and out and
// deactivates its object once fully hidden. A panel starts hidden: its first update finds alpha
// 0 and deactivates it until something shows it. Fades run on unscaled time, so panels keep
// working while the game's time scale is 0.
//
// Subclasses that override a step call the base step first.
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Quarrow {

class UIPanel : public engine::Component {
 public:
  float display_speed = 5;  // alpha change per second while fading; below 0.01 shows and hides at once
  engine::CallbackList<> onShow;  // every Show
  engine::CallbackList<> onHide;  // every Hide
  engine::Ref<engine::ui::CanvasGroup> canvas_group;  // on its own object, found at creation; may be none
  bool visible = false;  // the target state
  // The part of the screen the panel takes ("left", "right"; empty for none): showing it hides
  // every other panel shown on the same side, so panels never pile up there.
  std::string screen_side;

  void OnCreate() override;
  void OnUpdate() override;

  virtual void Toggle(bool instant);
  // Activates the object and fades in (at once when `instant`); raises onShow.
  virtual void Show(bool instant);
  // Fades out (at once when `instant`); raises onHide. The object stays active until the fade ends.
  virtual void Hide(bool instant);
  // The fade-out ended: deactivates the object and clears the selection, unless a select panel
  // that is still shown holds it (switching straight from one object to another keeps the new one).
  virtual void AfterHide();

  // Show(false) when hidden and `visi`, Hide(false) when visible and not.
  void SetVisible(bool visi);
  // Escape closes the topmost shown panel that answers true (the screen's frame answers false).
  virtual bool ClosesOnEscape() const { return true; }
  bool IsVisible() const { return visible; }
  bool IsFullyVisible() const { return visible && alpha_ > 0.99f; }
  float GetAlpha() const { return alpha_; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("display_speed", &UIPanel::display_speed);
    t.Field("onShow", &UIPanel::onShow);
    t.Field("onHide", &UIPanel::onHide);
    t.Field("screen_side", &UIPanel::screen_side);
    t.Method("Toggle", &UIPanel::Toggle);
    t.Method("Show", &UIPanel::Show);
    t.Method("Hide", &UIPanel::Hide);
    t.Method("SetVisible", &UIPanel::SetVisible);
  }

 protected:
  void SetAlpha(float alpha);

 private:
  float alpha_ = 0;  // kept here so a panel without a canvas group fades the same
};

}  // namespace Quarrow
