#include "colony/buildings/WorkRoster.h"

#include "engine/core/World.h"

namespace Quarrow {

WorkRoster* WorkRoster::Find(engine::World& world) { return world.FindObjectOfType<WorkRoster>(); }

}  // namespace Quarrow
