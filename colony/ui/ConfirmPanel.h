#pragma once
// The question asked before anything that throws the player's progress away (a new colony, a
// load over the colony in play, cancelling a site): a text, a button that goes ahead and one
// that does not. It is drawn above the pause menu. Nothing happens until the player answers;
// Escape or the second button close it without going ahead.
#include <functional>
#include <string>

#include "colony/ui/UIPanel.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class ConfirmPanel : public UIPanel {
 public:
  engine::Ref<engine::ui::Text> question;
  engine::Ref<engine::ui::Text> yes_label;  // the going-ahead button's text

  static engine::PerWorld<engine::Ref<ConfirmPanel>> instance;
  static ConfirmPanel* Get();

  void OnCreate() override;
  void OnRemove() override;

  // Shows the question; `on_yes` runs once if the player goes ahead. Whatever it holds must be a
  // weak handle: the answer may come after its target has gone.
  void Ask(const std::string& text, const std::string& yes_text, std::function<void()> on_yes);
  void OnClickYes();
  void OnClickNo();
  void Hide(bool instant) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("question", &ConfirmPanel::question);
    t.Field("yes_label", &ConfirmPanel::yes_label);
    t.Method("OnClickYes", &ConfirmPanel::OnClickYes);
    t.Method("OnClickNo", &ConfirmPanel::OnClickNo);
  }

 private:
  std::function<void()> on_yes_;
};

}  // namespace Quarrow
