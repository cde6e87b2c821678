/*
 * Passes each request on to the panel's current instance, looked up at the moment of the call, and
 * does nothing when there is none. HideUpgrades tests the upgrade menu and its information panel
 * separately, because either can be open without the other.
 */
#include "colony/ui/BuildingPanelsUI.h"

#include "colony/ui/BuildInfoPanel.h"
#include "colony/ui/UpgradeInfoPanel.h"
#include "colony/ui/UpgradePanel.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(BuildingPanelsUI, "BuildingPanelsUI");

void BuildingPanelsUI::ShowBuilding(const std::shared_ptr<ConstructionData>& type) {
  if (BuildInfoPanel* info = BuildInfoPanel::Get()) info->ShowBuilding(type);
}

void BuildingPanelsUI::ShowUpgrades(Construction& building) {
  if (UpgradePanel* menu = UpgradePanel::Get()) menu->ShowBuilding(&building);
}

void BuildingPanelsUI::HideUpgrades() {
  if (UpgradePanel* menu = UpgradePanel::Get(); menu && menu->IsVisible()) menu->Hide(false);
  if (UpgradeInfoPanel* info = UpgradeInfoPanel::Get(); info && info->IsVisible()) info->Hide(false);
}

}  // namespace Quarrow
