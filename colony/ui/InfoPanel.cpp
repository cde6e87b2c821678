/*
 * Follows the selection to its CSObject, then to its definition, and copies the title of a craft
 * or spawn definition into the label.
 */
#include "colony/ui/InfoPanel.h"

#include "colony/content/CraftData.h"
#include "colony/content/SpawnData.h"
#include "colony/ui/PanelInstance.h"
#include "colony/world/CSObject.h"
#include "colony/world/Selectable.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(InfoPanel, "InfoPanel");

engine::PerWorld<engine::Ref<InfoPanel>> InfoPanel::instance;

InfoPanel* InfoPanel::Get() { return FindPanelInstance(instance); }

void InfoPanel::OnCreate() {
  SelectPanel::OnCreate();
  instance.Reset(this);
  if (engine::ui::Text* label = title.get()) label->text.clear();
  if (engine::ui::Text* label = subtitle.get()) label->text.clear();
}

void InfoPanel::OnRemove() {
  SelectPanel::OnRemove();
  // Leaves the registration alone when another panel has taken it over.
  if (instance.get() == this) instance.Reset(nullptr);
}

bool InfoPanel::IsShowable(Selectable& selectable) const { return selectable.GetComponent<CSObject>() != nullptr; }

void InfoPanel::Show(bool instant) {
  // The base class shows the panel first; the refresh then reads the current selection, so each
  // Show picks up a changed one.
  SelectPanel::Show(instant);
  RefreshPanel();
}

void InfoPanel::RefreshPanel() {
  Selectable* shown = select.get();
  const CSObject* object = shown ? shown->GetComponent<CSObject>() : nullptr;
  const std::shared_ptr<CSData> data = object ? object->GetData() : nullptr;
  engine::ui::Text* label = title.get();
  // Any missing link in the chain ends here with the label untouched.
  if (!label || !data) return;
  // The local shared pointer keeps the definition alive while the raw pointers from the casts are
  // used.
  if (auto* craft = dynamic_cast<const CraftData*>(data.get()))
    label->text = craft->title;
  else if (auto* spawn = dynamic_cast<const SpawnData*>(data.get()))
    label->text = spawn->title;
}

}  // namespace Quarrow
