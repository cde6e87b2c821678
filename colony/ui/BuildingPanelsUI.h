#pragma once
// What the buildings ask of the screen (BuildingPanels), answered on the canvas root, which is
// always active: the building panels themselves are inactive while hidden, where the buildings
// would not find them.
#include <memory>

#include "colony/buildings/BuildingPanels.h"
#include "engine/core/Component.h"

namespace Quarrow {

class BuildingPanelsUI : public engine::Component, public BuildingPanels {
 public:
  // The build information panel for the kind.
  void ShowBuilding(const std::shared_ptr<ConstructionData>& type) override;
  // The upgrade menu for the building.
  void ShowUpgrades(Construction& building) override;
  void HideUpgrades() override;
};

}  // namespace Quarrow
