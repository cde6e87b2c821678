/*
 * Passes a click on the marker to the panels of its own world; without a buildingType or panels
 * there, the click does nothing.
 */
#include "colony/buildings/BuildingSlotInteraction.h"

#include "colony/buildings/BuildingPanels.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(BuildingSlotInteraction, "BuildingSlotInteraction");

void BuildingSlotInteraction::OnPointerClick(const engine::ui::PointerEventData&) {
  if (!buildingType) return;
  if (BuildingPanels* panels = BuildingPanels::Find(gameObject().world())) panels->ShowBuilding(buildingType);
}

}  // namespace Quarrow
