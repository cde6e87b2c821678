/*
 * Keeps one pending callback between a question and its answer. Ask replaces whatever was pending,
 * and both buttons close through Hide, which drops the callback.
 */
#include "colony/ui/ConfirmPanel.h"

#include <utility>

#include "colony/ui/PanelInstance.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ConfirmPanel, "ConfirmPanel");

engine::PerWorld<engine::Ref<ConfirmPanel>> ConfirmPanel::instance;

ConfirmPanel* ConfirmPanel::Get() { return FindPanelInstance(instance); }

void ConfirmPanel::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
}

void ConfirmPanel::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void ConfirmPanel::Ask(const std::string& text, const std::string& yes_text, std::function<void()> on_yes) {
  // Shown first: a panel authored inactive gets its creation step now.
  Show(false);
  on_yes_ = std::move(on_yes);
  if (engine::ui::Text* label = question.get()) label->text = text;
  if (engine::ui::Text* label = yes_label.get()) label->text = yes_text;
}

void ConfirmPanel::OnClickYes() {
  // Moved out first because Hide clears `on_yes_`, and run last so that the callback can call Ask
  // itself without its new question being closed or forgotten.
  std::function<void()> go = std::move(on_yes_);
  on_yes_ = nullptr;
  Hide(false);
  if (go) go();
}

void ConfirmPanel::OnClickNo() { Hide(false); }

void ConfirmPanel::Hide(bool instant) {
  on_yes_ = nullptr;
  UIPanel::Hide(instant);
}

}  // namespace Quarrow
