/*
 * Looks for the panels anew on each call, so no pointer is kept.
 */
#include "colony/buildings/BuildingPanels.h"

#include "engine/core/World.h"

namespace Quarrow {

BuildingPanels* BuildingPanels::Find(engine::World& world) { return world.FindObjectOfType<BuildingPanels>(); }

}  // namespace Quarrow
