/*
 * Keeps the label in step with the panel: a line is set before showing, and emptied on creation
 * and in Hide, so a later plain fade does not bring back old text.
 */
#include "colony/ui/BlackPanel.h"

#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(BlackPanel, "BlackPanel");

engine::PerWorld<engine::Ref<BlackPanel>> BlackPanel::instance;

void BlackPanel::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
  if (engine::ui::Text* label = text.get()) label->SetText("");
}

void BlackPanel::OnRemove() {
  // Another panel may have taken the slot since; only its current holder empties it.
  if (instance.get() == this) instance.Reset(nullptr);
}

void BlackPanel::Hide(bool instant) {
  UIPanel::Hide(instant);
  if (engine::ui::Text* label = text.get()) label->SetText("");
}

void BlackPanel::ShowText(const std::string& line, bool instant) {
  if (engine::ui::Text* label = text.get()) label->SetText(line);
  Show(instant);
}

}  // namespace Quarrow
