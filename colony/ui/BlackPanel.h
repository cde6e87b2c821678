#pragma once
// The black screen of the colony's scene changes, with an optional line of text. The controller
// reaches it through the scene's ScreenFader, which is TheUI: a hidden panel's object is inactive
// and not found in the scene, the always active root is.
#include <string>

#include "colony/ui/UIPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class BlackPanel : public UIPanel {
 public:
  engine::Ref<engine::ui::Text> text;  // may be none

  static engine::PerWorld<engine::Ref<BlackPanel>> instance;

  void OnCreate() override;
  bool ClosesOnEscape() const override { return false; }  // part of the screen's frame
  void OnRemove() override;
  // Hides and clears the text.
  void Hide(bool instant) override;

  // Sets the text (when there is a label) and shows.
  void ShowText(const std::string& line, bool instant);
  void FadeToBlack() { Show(false); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("text", &BlackPanel::text);
  }
};

}  // namespace Quarrow
