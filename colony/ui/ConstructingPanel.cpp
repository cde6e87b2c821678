/*
 * Follows one building site from its selection until it is completed or gone. Show takes the site
 * from the selection; OnUpdate then refreshes the bar and the state text and closes the panel when
 * there is nothing left to follow. OnClickDestroy and OnClickCancelNow hand over to a confirming
 * panel, while OnClickQuickDestroy cancels directly.
 */
#include "colony/ui/ConstructingPanel.h"

#include <string>

#include "colony/ui/ConfirmPanel.h"
#include "colony/ui/DestroyPanel.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ConstructingPanel, "ConstructingPanel");

bool ConstructingPanel::IsShowable(Selectable& selectable) const {
  const Construction* site = selectable.GetComponent<Construction>();
  return site && site->IsConstructing();
}

void ConstructingPanel::Show(bool instant) {
  SelectPanel::Show(instant);
  Selectable* shown = select.get();
  construct.Reset(shown ? shown->GetComponent<Construction>() : nullptr);
  if (engine::ui::Text* label = title.get()) {
    const Construction* site = construct.get();
    label->text = site && site->data ? site->data->title : std::string();
  }
}

void ConstructingPanel::OnUpdate() {
  SelectPanel::OnUpdate();
  if (!IsVisible()) return;
  const Construction* site = construct.get();
  // Must come before the bar and the text, which use the site unchecked.
  if (!site) {
    Hide(false);
    return;
  }
  if (ProgressBar* bar = progress.get()) {
    bar->value = site->GetProgress();
    bar->value_max = site->GetProgressDuration();
  }
  if (engine::ui::Text* label = state.get()) label->SetText(StateText(*site));
  if (site->IsCompleted()) Hide(false);
}

std::string ConstructingPanel::StateText(const Construction& site) {
  // Payment is tested first: a paid site never waits for resources, however low the stock is now.
  // An unpaid site whose cost is in stock goes on to the builder test.
  if (!site.HasPaidCost() && !site.CanPayBuildCost()) return "Waiting for resources";
  if (site.IsUnassigned()) return "Waiting for a builder";
  return "Under construction";
}

void ConstructingPanel::OnClickCancelNow() {
  ConfirmPanel* confirm = ConfirmPanel::Get();
  if (!confirm) return;
  // The site asked about, whatever the panel shows by the time of the answer; its panel hides
  // once it is gone.
  engine::Ref<Construction> site(construct.get());
  if (!site) return;
  confirm->Ask("Cancel this construction? What was paid for it is refunded.", "Cancel it", [site] {
    // Looked up again on the answer; if the site has gone meanwhile, yes does nothing.
    if (Construction* s = site.get()) s->CancelConstruct();
  });
}

void ConstructingPanel::OnClickDestroy() {
  Construction* site = construct.get();
  DestroyPanel* confirm = DestroyPanel::Get();
  if (site && confirm) confirm->ShowDestroy(*site);
}

void ConstructingPanel::OnClickQuickDestroy() {
  Construction* site = construct.get();
  if (!site) return;
  site->CancelConstruct();
  Hide(false);
}

}  // namespace Quarrow
