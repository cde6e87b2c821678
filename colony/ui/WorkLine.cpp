/*
 * Ties one row of work switches and action buttons to one colonist. The callbacks are connected
 * once, at creation, and read the current colonist when they run, so the same row can be handed to
 * another colonist without reconnecting. SetLine copies the saved record into the switches, and a
 * change by the player copies the switches back into the record.
 */
#include "colony/ui/WorkLine.h"

#include <memory>
#include <string>
#include <utility>

#include "colony/behaviour/WorkBuild.h"
#include "colony/behaviour/WorkFactory.h"
#include "colony/behaviour/WorkFight.h"
#include "colony/behaviour/WorkHarvest.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/content/WorkBasic.h"
#include "colony/ui/ActionButton.h"
#include "colony/ui/ColonistActivity.h"
#include "colony/ui/ColonistOrders.h"
#include "colony/ui/WorkPanel.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(WorkLine, "WorkLine");

namespace {

// The work each switch stands for, in the order fight, harvest, build, produce; none when the
// content has no such work.
std::pair<engine::ui::Toggle*, std::shared_ptr<WorkBasic>> Switches(const WorkLine& line, int i) {
  // Any index past 2 yields the produce switch, so callers must stay below kSwitches.
  switch (i) {
    case 0: return {line.fight_toggle.get(), WorkBasic::Get<WorkFight>()};
    case 1: return {line.harvest_toggle.get(), WorkBasic::Get<WorkHarvest>()};
    case 2: return {line.build_toggle.get(), WorkBasic::Get<WorkBuild>()};
    default: return {line.produce_toggle.get(), WorkBasic::Get<WorkFactory>()};
  }
}

constexpr int kSwitches = 4;

// Walks depth first, the object before its children, so buttons at any depth are found.
void CollectActionButtons(engine::GameObject& object, std::vector<ActionButton*>& out) {
  if (auto* button = object.GetComponent<ActionButton>()) out.push_back(button);
  for (engine::GameObject* child : object.children()) CollectActionButtons(*child, out);
}

}  // namespace

void WorkLine::OnCreate() {
  for (int i = 0; i < kSwitches; ++i)
    if (engine::ui::Toggle* toggle = Switches(*this, i).first)
      toggle->onValueChanged.Add([this](bool v) { OnChangeToggle(v); }, this);
  // Gathered once: a button added under the row later is not connected.
  std::vector<ActionButton*> buttons;
  CollectActionButtons(gameObject(), buttons);
  for (ActionButton* button : buttons) button->onClick.Add([this](ActionBasic* a) { OnClickAction(a); }, this);
}

void WorkLine::SetLine(Colonist* c) {
  colonist.Reset(c);
  // With no colonist the row keeps its texts and active state; Hide is what takes it off the
  // screen.
  if (!c) return;
  if (engine::ui::Text* label = title.get()) label->text = c->GetName();
  if (engine::ui::Text* label = status.get()) label->text = ColonistStatusLine(*c);
  const std::shared_ptr<SaveColonistData> record = c->SData();
  for (int i = 0; i < kSwitches; ++i) {
    auto [toggle, work] = Switches(*this, i);
    // Silent: showing what is saved must not write it back.
    if (toggle) toggle->SetIsOn(!record || !work || record->IsActionEnabled(work->id));
  }
  gameObject().SetActive(true);
}

void WorkLine::Hide() {
  colonist.Reset(nullptr);
  gameObject().SetActive(false);
}

// The new value does not tell which switch changed, so it is ignored and every switch is written
// back. Turning harvest off stores false for harvest and, for the other three, the values they
// already show.
void WorkLine::OnChangeToggle(bool) {
  const Colonist* c = colonist.get();
  const std::shared_ptr<SaveColonistData> record = c ? c->SData() : nullptr;
  if (!record) return;
  for (int i = 0; i < kSwitches; ++i) {
    auto [toggle, work] = Switches(*this, i);
    if (toggle && work) record->SetActionEnabled(work->id, toggle->isOn());
  }
}

void WorkLine::OnClickAction(ActionBasic* action) { OrderActionNow(colonist.get(), action); }

void WorkLine::OnClickColonist() {
  Colonist* c = colonist.get();
  Selectable* selectable = c ? c->GetSelectable() : nullptr;
  // Leaves before touching anything, so the current selection and the work panel stay as they are.
  if (!selectable) return;
  // Cleared first, so the colonist does not join whatever was selected before.
  Selectable::UnselectAll();
  selectable->Select();
  if (WorkPanel* panel = WorkPanel::Get()) panel->Hide(false);
}

}  // namespace Quarrow
