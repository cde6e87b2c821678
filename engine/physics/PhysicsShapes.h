#pragma once
// Bullet shapes for the physics system's collider records. Only the physics sources include this.
#include "engine/physics/PhysicsSlots.h"

namespace engine {

// Builds the Bullet shape for the slot's shape description and scale (an empty shape when there is
// nothing to build), with the data it reads and its offset; `in_body` asks for a shape a moving
// body can have.
void BuildShape(ColliderSlot& s, bool in_body);

}  // namespace engine
