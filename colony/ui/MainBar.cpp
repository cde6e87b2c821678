/*
 * Turns the main buttons into panel and build actions. Panels are looked up in the scene at each
 * press by the button they answer to, so the bar holds no references to them. Separately, each
 * update matches the unselect button to the selection and build mode.
 */
#include "colony/ui/MainBar.h"

#include "colony/buildings/BuildControls.h"
#include "colony/buildings/Zone.h"
#include "colony/ui/SelectPanel.h"
#include "colony/ui/TheUI.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(MainBar, "MainBar");

engine::PerWorld<engine::Ref<MainBar>> MainBar::instance;

void MainBar::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
}

void MainBar::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void MainBar::OnUpdate() {
  UIPanel::OnUpdate();
  if (engine::GameObject* button = unselect_btn.get()) {
    const TheUI* ui = TheUI::Get();
    // Without a TheUI instance the build mode is looked up in the world instead.
    const bool placing = ui ? ui->IsBuildMode() : TheUI::FindBuildMode(gameObject().world());
    const bool shown = Selectable::GetSelectionCount() > 0 || placing;
    // Switches the object only on a change, not on every update.
    if (button->activeSelf() != shown) button->SetActive(shown);
  }
}

UIPanel* MainBar::FindPanel(engine::World& world, MainBarButton button) {
  // MainBarPanel is separate from UIPanel, hence the cast across; a match that is no UIPanel is
  // passed over and the search goes on.
  for (MainBarPanel* panel : world.FindObjectsOfType<MainBarPanel>(true))
    if (panel->OpenedBy() == button)
      if (auto* ui = dynamic_cast<UIPanel*>(panel)) return ui;
  return nullptr;
}

void MainBar::OnClickZone() {
  // A second preview would never leave build mode: the controls keep the first.
  TheUI::CancelPlacing(gameObject().world());
  Zone::CreateBuildMode(ZoneType::Harvest);
}

void MainBar::OnClickBuild() {
  if (UIPanel* panel = FindPanel(gameObject().world(), MainBarButton::Build)) panel->Show(false);
}

void MainBar::OnClickWork() {
  if (UIPanel* panel = FindPanel(gameObject().world(), MainBarButton::Work)) panel->Show(false);
}

void MainBar::OnClickResource() {
  if (UIPanel* panel = FindPanel(gameObject().world(), MainBarButton::Resource)) panel->Show(false);
}

void MainBar::OnClickTech() {
  // Toggles, so a second press closes it, unlike the panels above, which are only ever shown.
  if (UIPanel* panel = FindPanel(gameObject().world(), MainBarButton::Tech)) panel->Toggle(false);
}

void MainBar::OnClickUnselect() {
  Selectable::UnselectAll();
  // A preview cancelled returns the controls to select mode itself.
  if (!TheUI::CancelPlacing(gameObject().world()))
    if (BuildControls* controls = BuildControls::Find(gameObject().world())) controls->SetSelectMode();
  SelectPanel::HideAll();
}

}  // namespace Quarrow
