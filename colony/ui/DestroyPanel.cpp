/*
 * Holds one pending target from ShowDestroy until ConfirmDestroy acts on it or an update finds it
 * gone.
 */
#include "colony/ui/DestroyPanel.h"

#include "colony/ui/PanelInstance.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(DestroyPanel, "DestroyPanel");

engine::PerWorld<engine::Ref<DestroyPanel>> DestroyPanel::instance;

DestroyPanel* DestroyPanel::Get() { return FindPanelInstance(instance); }

void DestroyPanel::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
}

void DestroyPanel::OnRemove() {
  // A newer panel may have registered since, and its registration must survive this one's removal.
  if (instance.get() == this) instance.Reset(nullptr);
}

void DestroyPanel::OnUpdate() {
  UIPanel::OnUpdate();
  if (IsVisible() && !target && !ctarget) Hide(false);
}

void DestroyPanel::ShowDestroy(Selectable& selectable) {
  target.Reset(&selectable);
  ctarget.Reset(nullptr);
  Show(false);
}

void DestroyPanel::ShowDestroy(Construction& construction) {
  ctarget.Reset(&construction);
  // ConfirmDestroy tries the selectable first, so one left over here would be killed in place of
  // the site.
  target.Reset(nullptr);
  Show(false);
}

void DestroyPanel::ConfirmDestroy() {
  if (Selectable* s = target.get())
    s->Kill(0);
  else if (Construction* c = ctarget.get())
    c->CancelConstruct();
  target.Reset(nullptr);
  ctarget.Reset(nullptr);
  Hide(false);
}

}  // namespace Quarrow
