/*
 * Keeps a list of select panels and routes a selection to one of them: the static Show ranks the
 * panels, stores the object in the winner's `select` and opens it through the inherited Show. From
 * then on the visible panel checks its object on each update and hides once that is gone or no
 * longer selected.
 */
#include "colony/ui/SelectPanel.h"

#include <algorithm>

#include "colony/ui/DestroyConfirm.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(SelectPanel, "SelectPanel");

engine::PerWorld<std::vector<SelectPanel*>> SelectPanel::panels;

namespace {

// A panel must rank above this to be picked, so one answering -999 or less is passed over.
constexpr int kNoPriority = -999;

}  // namespace

void SelectPanel::OnCreate() {
  UIPanel::OnCreate();
  panels.push_back(this);
}

void SelectPanel::OnRemove() { std::erase(panels.value(), this); }

void SelectPanel::OnUpdate() {
  UIPanel::OnUpdate();
  if (!IsVisible()) return;
  Selectable* shown = select.get();
  if (!shown || !shown->IsSelected()) Hide(false);
}

void SelectPanel::ShowSelectable(Selectable* selectable) {
  select.Reset(selectable);
  // A panel's own Show takes what it shows from `select`.
  Show(false);
}

void SelectPanel::OnClickDestroy() {
  Selectable* shown = select.get();
  if (!shown) return;
  if (DestroyConfirm* confirm = gameObject().world().FindObjectOfType<DestroyConfirm>(true)) confirm->ShowDestroy(*shown);
}

void SelectPanel::OnClickQuickDestroy() {
  if (Selectable* shown = select.get()) shown->Kill(0);
}

bool SelectPanel::Show(Selectable& selectable) {
  SelectPanel* best = nullptr;
  int best_priority = kNoPriority;
  for (SelectPanel* panel : std::vector<SelectPanel*>(panels)) {
    if (!panel->IsShowable(selectable)) continue;
    const int priority = panel->GetPriority();
    // Strictly greater, so with priorities 0, 10 and 10 the first 10 is kept.
    if (priority > best_priority) {
      best = panel;
      best_priority = priority;
    }
  }
  if (!best) return false;
  best->ShowSelectable(&selectable);
  return true;
}

void SelectPanel::HideAll() {
  // Walks a copy, so a panel that joins or leaves the list during a Hide cannot invalidate the
  // loop's iterators.
  for (SelectPanel* panel : std::vector<SelectPanel*>(panels)) panel->Hide(false);
}

bool SelectPanel::IsAnyShowing() {
  return std::any_of(panels.begin(), panels.end(), [](const SelectPanel* panel) {
    const Selectable* shown = panel->select.get();
    return panel->IsVisible() && shown && shown->IsSelected();
  });
}

}  // namespace Quarrow
