#pragma once
// What the buildings ask of the colony screen: the build information of a kind when its slot
// marker is clicked, and a completed building's upgrades while it is the only one selected. The
// screen's panels implement this; the buildings find it in the scene (none: nothing is shown).
#include <memory>

namespace engine {
class World;
}

namespace Quarrow {

class Construction;
class ConstructionData;

class BuildingPanels {
 public:
  virtual ~BuildingPanels() = default;
  // The build information panel for the kind (its cost and build button).
  virtual void ShowBuilding(const std::shared_ptr<ConstructionData>& type) = 0;
  // The upgrade panel for the building; the building is only valid during the call.
  virtual void ShowUpgrades(Construction& building) = 0;
  // Hides the upgrade panel and the upgrade information panel when they are shown.
  virtual void HideUpgrades() = 0;

  // The first one in the world; none without one.
  static BuildingPanels* Find(engine::World& world);
};

}  // namespace Quarrow
