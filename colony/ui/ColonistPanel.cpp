/*
 * Shows the selected colonist and passes clicks on its action buttons on as orders. Show takes the
 * colonist from the selection and writes its name and kind once, while OnUpdate rewrites the
 * status, the idle reason and the need rows each time it runs. The colonist is held through a
 * reference that may be empty, so it is checked before use.
 */
#include "colony/ui/ColonistPanel.h"

#include "colony/characters/ColonistAttribute.h"
#include "colony/ui/ActionButton.h"
#include "colony/ui/ColonistActivity.h"
#include "colony/ui/ColonistOrders.h"
#include "colony/ui/IdleReason.h"
#include "colony/ui/LevelsPanel.h"
#include "colony/ui/PanelInstance.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonistPanel, "ColonistPanel");

engine::PerWorld<engine::Ref<ColonistPanel>> ColonistPanel::instance;

ColonistPanel* ColonistPanel::Get() { return FindPanelInstance(instance); }

namespace {

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* l = label.get()) l->text = text;
}

// Walks the object and all its descendants, so a button may sit at any depth in the panel's
// layout. It runs once, on creation: buttons added later get no handler.
void CollectActionButtons(engine::GameObject& object, std::vector<ActionButton*>& out) {
  if (auto* button = object.GetComponent<ActionButton>()) out.push_back(button);
  for (engine::GameObject* child : object.children()) CollectActionButtons(*child, out);
}

}  // namespace

void ColonistPanel::OnCreate() {
  SelectPanel::OnCreate();
  instance.Reset(this);
  std::vector<ActionButton*> buttons;
  CollectActionButtons(gameObject(), buttons);
  for (ActionButton* button : buttons) button->onClick.Add([this](ActionBasic* a) { OnClickAction(a); }, this);
}

void ColonistPanel::OnRemove() {
  SelectPanel::OnRemove();
  if (instance.get() == this) instance.Reset(nullptr);
}

bool ColonistPanel::IsShowable(Selectable& selectable) const { return selectable.GetComponent<Colonist>() != nullptr; }

void ColonistPanel::Show(bool instant) {
  SelectPanel::Show(instant);
  Selectable* shown = select.get();
  // Without a selection this clears the colonist, which empties both texts below and makes
  // OnUpdate return early.
  colonist.Reset(shown ? shown->GetComponent<Colonist>() : nullptr);
  Colonist* c = colonist.get();
  SetText(title, c ? c->GetName() : std::string());
  SetText(subtitle, c && c->data ? c->data->title : std::string());
}

void ColonistPanel::Hide(bool instant) {
  SelectPanel::Hide(instant);
  if (LevelsPanel* levels = LevelsPanel::Get(); levels && levels->IsVisible()) levels->Hide(false);
}

void ColonistPanel::OnUpdate() {
  SelectPanel::OnUpdate();
  Colonist* c = colonist.get();
  if (!c) return;
  const ColonistAttribute* needs = c->GetAttributes();
  SetText(status_text, ColonistStatusLine(*c));
  SetText(idle_text, GetIdleReasonText(*c));
  // All rows are hidden first, so none keeps an old reading: with four rows and three needs the
  // fourth stays hidden, and a colonist without needs shows no rows.
  for (const engine::Ref<AttributeUI>& row : attributes)
    if (AttributeUI* r = row.get()) r->Hide();
  if (!needs) return;
  size_t next = 0;
  for (const std::shared_ptr<AttributeData>& need : needs->attributes) {
    if (!need) continue;
    // Empty row references are skipped without losing a need; once the rows run out, the remaining
    // needs are not shown.
    AttributeUI* row = nullptr;
    while (!row && next < attributes.size()) row = attributes[next++].get();
    if (!row) break;
    const float value = needs->GetAttributeValue(need->type);
    row->SetAttribute(need->type, value, needs->GetAttributeMax(need->type));
    // Reaching the threshold already counts as low: with a threshold of 30, a value of 30 is
    // marked and 31 is not.
    row->SetLow(value <= need->low_threshold);
  }
}

void ColonistPanel::OnClickAction(ActionBasic* action) { OrderActionNow(colonist.get(), action); }

void ColonistPanel::OnClickStats() {
  LevelsPanel* levels = LevelsPanel::Get();
  if (!levels) return;
  if (levels->IsVisible())
    levels->Hide(false);
  else
    levels->ShowColonist(colonist.get());
}

}  // namespace Quarrow
