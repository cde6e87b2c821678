/*
 * Searches the world on each call and keeps no pointer between calls.
 */
#include "colony/buildings/BuildControls.h"

#include "engine/core/World.h"

namespace Quarrow {

BuildControls* BuildControls::Find(engine::World& world) { return world.FindObjectOfType<BuildControls>(); }

}  // namespace Quarrow
