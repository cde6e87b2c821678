/*
 * Shows one building type with its cost and lets the player place it. ShowBuilding stores the
 * type; while the panel is visible, each frame works out the button, the refusal reason and the
 * cost from it again, so they follow changing conditions. A click tests once more, then either
 * stays open with the reason or closes this panel and the build menu.
 */
#include "colony/ui/BuildInfoPanel.h"

#include "colony/buildings/BuildingManager.h"
#include "colony/ui/BuildPanel.h"
#include "colony/ui/BuildRefusal.h"
#include "colony/ui/CostSlots.h"
#include "colony/ui/PanelInput.h"
#include "colony/ui/PanelInstance.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(BuildInfoPanel, "BuildInfoPanel");

engine::PerWorld<engine::Ref<BuildInfoPanel>> BuildInfoPanel::instance;

BuildInfoPanel* BuildInfoPanel::Get() { return FindPanelInstance(instance); }

void BuildInfoPanel::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
}

void BuildInfoPanel::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void BuildInfoPanel::OnUpdate() {
  UIPanel::OnUpdate();
  if (!IsVisible()) return;
  if (IsRightClickThisFrame()) {
    Hide(false);
    // Leaves at once, so a panel being hidden is not refreshed.
    return;
  }
  if (!building) return;
  ShowState();
  ShowCost();
}

// False without a chosen type or a manager; both are tested before the slot query that needs them.
bool BuildInfoPanel::CanBuild() const {
  const BuildingManager* manager = BuildingManager::Get();
  return building && building->HasRequirements() && building->HasCraftCost() && manager &&
         manager->HasFreeSlot(building.get());
}

void BuildInfoPanel::ShowState() {
  if (engine::ui::Button* button = build_button.get()) button->SetInteractable(CanBuild());
  if (engine::ui::Text* label = reason.get()) label->text = building ? BuildRefusal(*building, true) : std::string();
}

void BuildInfoPanel::ShowBuilding(const std::shared_ptr<ConstructionData>& type) {
  // A null type changes nothing: the earlier building stays chosen.
  if (!type) return;
  building = type;
  if (CraftSlot* slot = icon.get()) slot->SetSlot(std::static_pointer_cast<CraftData>(type), 0);
  if (engine::ui::Text* label = title.get()) label->text = type->title;
  if (engine::ui::Text* label = description.get()) label->text = type->desc;
  // Filled in before Show, so the panel does not open with the former building's values.
  ShowState();
  ShowCost();
  Show(false);
}

void BuildInfoPanel::ShowCost() {
  if (building) ShowCostSlots(cost_slots, *building, false);
}

void BuildInfoPanel::OnClickBuild() {
  // PlaceBuilding tests requirements and cost again and says when no slot is free.
  const bool placed = CanBuild() && BuildingManager::Get() && BuildingManager::Get()->PlaceBuilding(building);
  // A refusal keeps the panel up, saying why, rather than closing as if it had worked.
  if (!placed) {
    ShowState();
    return;
  }
  BuildPanel* menu = BuildPanel::Get();
  if (menu) {
    menu->Refresh();
    menu->Hide(false);
  }
  Hide(false);
}

}  // namespace Quarrow
