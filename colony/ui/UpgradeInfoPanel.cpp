/*
 * Presents one building and upgrade pair and carries the upgrade out on a click. ShowUpgrade
 * stores the pair and fills the picture and texts once; the button, reason and cost are redrawn on
 * every update while visible, since they can change while the panel is open.
 */
#include "colony/ui/UpgradeInfoPanel.h"

#include "colony/ui/BuildRefusal.h"
#include "colony/ui/CostSlots.h"
#include "colony/ui/PanelInput.h"
#include "colony/ui/PanelInstance.h"
#include "colony/ui/UpgradePanel.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(UpgradeInfoPanel, "UpgradeInfoPanel");

engine::PerWorld<engine::Ref<UpgradeInfoPanel>> UpgradeInfoPanel::instance;

UpgradeInfoPanel* UpgradeInfoPanel::Get() { return FindPanelInstance(instance); }

void UpgradeInfoPanel::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
}

void UpgradeInfoPanel::OnRemove() {
  // Another panel may have registered since; its entry must stay.
  if (instance.get() == this) instance.Reset(nullptr);
}

void UpgradeInfoPanel::OnUpdate() {
  UIPanel::OnUpdate();
  if (!IsVisible()) return;
  if (!building || IsRightClickThisFrame()) {
    Hide(false);
    return;
  }
  ShowState();
  ShowCost();
}

void UpgradeInfoPanel::ShowState() {
  if (engine::ui::Button* button = build_button.get()) button->SetInteractable(CanUpgrade());
  if (engine::ui::Text* label = reason.get()) label->text = upgrade ? BuildRefusal(*upgrade, false) : std::string();
}

bool UpgradeInfoPanel::CanUpgrade() const {
  return building && upgrade && upgrade->HasRequirements() && upgrade->HasCraftCost();
}

void UpgradeInfoPanel::ShowUpgrade(Construction* construction, const std::shared_ptr<ConstructionData>& type) {
  // A missing argument leaves the pair shown before untouched.
  if (!construction || !type) return;
  building.Reset(construction);
  upgrade = type;
  if (CraftSlot* slot = icon.get()) slot->SetSlot(std::static_pointer_cast<CraftData>(type), 0);
  if (engine::ui::Text* label = title.get()) label->text = type->title;
  if (engine::ui::Text* label = description.get()) label->text = type->desc;
  // Filled before showing, so the fade-in does not start with the previous upgrade's state and
  // cost.
  ShowState();
  ShowCost();
  Show(false);
}

void UpgradeInfoPanel::ShowCost() {
  if (upgrade) ShowCostSlots(cost_slots, *upgrade, true);
}

void UpgradeInfoPanel::OnClickBuild() {
  // Checked again at the click, as the button only reflects the last ShowState.
  if (!CanUpgrade()) return;
  building->Upgrade(upgrade);
  if (UpgradePanel* menu = UpgradePanel::Get()) menu->Hide(false);
  Hide(false);
}

}  // namespace Quarrow
